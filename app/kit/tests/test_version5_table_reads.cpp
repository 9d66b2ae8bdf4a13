// The version-5 conversion reads the converter's day table only as a regular file
// of a size such a table can have: one far larger (mostly a hole) or a pipe is
// refused at once, naming the file, in little memory, and no pilot file is made.
#include "ConvertVersion5Pilot.h"
#include "PeakMemory.h"
#include "PilotWindowFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// 370 rows of 20 numbers; row 370 names the last recorded day, 31 Dec 2023.
QString dayTable() {
    QString text;
    for (int r = 1; r <= kVersion5Rows; ++r) {
        QStringList numbers;
        for (int c = 1; c <= kVersion5Columns; ++c)
            numbers << QString::number(r == kVersion5Rows ? (c == 1 ? 366 : c == 2 ? 2023 : 0) : 0);
        text += numbers.join(u',') + u'\n';
    }
    return text;
}

class Version5TableReadTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        SetVersion5Converter(QCoreApplication::applicationDirPath() + QStringLiteral("/orv-test-version5-converter"),
                             20000);
    }
    void TearDown() override {
        SetVersion5Converter({});
        PilotWindowTest::TearDown();
    }
    // The ".50d" the stand-in converter takes its orders from.
    void writeOrders(const QJsonObject& orders) {
        QFile file(folder_ + QStringLiteral("Old.50d"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(orders).toJson());
    }
};

}  // namespace

TEST_F(Version5TableReadTest, ATableFarLargerThanATableOrAPipeIsRefusedNamedInLittleMemory) {
    const QString remarks = QStringLiteral("\r\n").repeated(kVersion5Slots);
    const QString table = folder_ + QStringLiteral("Old.99D");
    const qint64 huge = qint64{20} << 30;
    const struct {
        const char* what;
        QJsonObject orders;
        QString message;
    } cases[] = {
        {"20 GB, mostly a hole",
         {{QStringLiteral("days"), dayTable()},
          {QStringLiteral("remarks"), remarks},
          {QStringLiteral("daysLength"), static_cast<double>(huge)}},
         table + QStringLiteral("\rthe file is far larger than a file of its kind can be (%1 bytes)").arg(huge)},
        {"a pipe", {{QStringLiteral("daysPipe"), true}, {QStringLiteral("remarks"), remarks}}, table},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(table);
        writeOrders(c.orders);
        const PeakMemoryReport report = MeasurePeakMemoryInChild([&] {
            const bool converted = ConvertVersion5Pilot(folder_ + QStringLiteral("Old"));
            return converted || prompts_.messages.empty() ? QStringLiteral("converted") : prompts_.messages.back().text;
        });
        EXPECT_EQ(report.outcome, QStringLiteral("Error Converting File: ") + c.message);
        EXPECT_LT(report.growthKilobytes, 100 * 1024);
        RecordProperty(std::string("milliseconds refusing ") + c.what, static_cast<int>(report.milliseconds));
        for (const char* extension : {".60D", ".60R", ".60C"})
            EXPECT_FALSE(exists(QStringLiteral("Old") + QLatin1String(extension))) << extension;
    }
}
