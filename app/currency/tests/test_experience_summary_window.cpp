// The summary of experience window over a pilot written byte for byte: every cell
// against the library's own figures in both totalling modes, the totals row's look,
// remarks stored in place, placement kept per pilot, and how the main window opens it.
#include "ExperienceWindowFixture.h"

#include "GridPixels.h"
#include "HoursText.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "PilotAircraftType.h"
#include "PilotExperience.h"
#include "PilotSettings.h"
#include "ProgramState.h"
#include "VbFormat.h"
#include "WindowTestSupport.h"
#include "frmPilotExperienceSummary.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Hours on this date belong to those brought forward: the 9.9 logged on it stay out of the sums,
// and later entries count.
const double kReference = Serial(2023, 12, 31);
const double kAsAt = Serial(2024, 3, 15);

// The flying hours here come to 1234.56 + 12.3 = 1246.86. The 4.4 instructor hours have a column
// of their own and are not added to the flying total.
QByteArray BroughtForwardBytes() {
    QByteArray b(736, '\0');
    fixture::f32(b, 136, 1234.56f);  // single-engine Command Day
    fixture::f32(b, 168, 12.3f);     // multi-engine Co-Pilot Day
    fixture::f32(b, 184, 4.4f);      // Instructor 1
    return b;
}

class ExperienceSummaryWindowTest : public ExperienceWindowTest {
protected:
    // C172 flown on two aircraft (one spelled "c172"), a twin whose record is spelled
    // "be20", and a DHC8 never flown; the hours brought forward cover 2023.
    void writeFay(int16_t totalling) {
        // The mode decides which starting hours count: the overall ones above, or those held in
        // each type's record. Both are written in either mode, so a window that used the wrong
        // set, or both, would show a wrong total.
        writePilot("Fay", {Day(kMar12)}, [&](PilotConfigRecord& config) {
            config.setPastExperienceReferenceDate(kReference);
            config.setPastExperienceHoursTotalling(totalling);
            config.setBroughtForward(BroughtForwardBytes());
        });
        writeAircraft({{1, "VH-AAA", "C172"}, {2, "VH-BBB", "BE20", 1, 1}, {3, "VH-CCC", "c172"}});
        // The counted flying hours are 1.3 + 0.4 + 2.1 + 1.1 + 3.3 = 8.2. The first and last
        // entries lie just outside the period, one on the reference date and one the day after the
        // as-at date. Instrument and instructor hours do not add to flying time. The two entries
        // on one date are told apart by their index.
        writeLogbook(
            "Fay", {{.date = kReference, .index = 1, .aircraft = 1, .commandDay = 9.9f},
                    {.date = kReference + 10, .index = 1, .aircraft = 1, .commandDay = 1.3f, .coPilotNight = 0.4f},
                    {.date = kReference + 10, .index = 2, .aircraft = 2, .icusDay = 2.1f, .instrumentFlight = 0.7f},
                    {.date = kReference + 40, .index = 1, .aircraft = 3, .dualNight = 1.1f, .instructor1 = 0.5f},
                    {.date = kReference + 60, .index = 1, .aircraft = 2, .coPilotDay = 3.3f, .instrumentGround = 1.2f},
                    {.date = kAsAt + 1, .index = 1, .aircraft = 2, .commandDay = 5.0f}});
        // The last figures are the types' own starting hours, 157.5 together. The order here is
        // the order in the file, which the remark test relies on for its byte offset.
        writeTypes("Fay", {TypeRecordBytes("C172", "Club aircraft", 100.0f), TypeRecordBytes("be20", "", 50.0f),
                           TypeRecordBytes("DHC8", "Float plane", 7.5f)});
    }

    // The files must be written and the folder opened before this call, because Load fills the
    // grid. Events are processed after show so that the window has settled before a test reads or
    // grabs it.
    std::unique_ptr<frmPilotExperienceSummary> openSummary(const QString& pilot = QStringLiteral("Fay")) {
        auto window = std::make_unique<frmPilotExperienceSummary>(program_.Links.Reports);
        window->Load(PilotNamed(pilot), kAsAt);
        window->show();
        QApplication::processEvents();
        return window;
    }
    static Lattix& grid(frmPilotExperienceSummary& window) {
        return *ControlOf<LattixWidget>(window, "grdTotals")->grid();
    }
    // Rows and columns count from 1.
    static Cell cell(frmPilotExperienceSummary& window, int16_t row, int16_t column) {
        return grid(window).Rows().Item(VariantValue(row)).Cell(column);
    }
    // Takes in every row, so the brought-forward row, when there is one, and the totals row are
    // part of the list.
    static QStringList firstColumn(frmPilotExperienceSummary& window) {
        QStringList names;
        for (int16_t r = 1; r <= grid(window).Rows().Count(); ++r) names << cell(window, r, 1).Text();
        return names;
    }
    // Columns 5 to 25 of the row as the library's hours give them, in "0.0".
    static void expectHoursCells(frmPilotExperienceSummary& window, int16_t row, const PilotFlightHours& h) {
        // A cell a column, packed as the row reads.
        // clang-format off
        const QList<float> values{h.Instructor(1), h.Instructor(2), h.Instructor(3),
                                  h.SingleEngineICUS().Day, h.SingleEngineICUS().Night, h.SingleEngineDual().Day,
                                  h.SingleEngineDual().Night, h.SingleEngineCommand().Day, h.SingleEngineCommand().Night,
                                  h.SingleEngineCoPilot().Day, h.SingleEngineCoPilot().Night, h.MultiEngineICUS().Day,
                                  h.MultiEngineICUS().Night, h.MultiEngineDual().Day, h.MultiEngineDual().Night,
                                  h.MultiEngineCommand().Day, h.MultiEngineCommand().Night, h.MultiEngineCoPilot().Day,
                                  h.MultiEngineCoPilot().Night, h.InstrumentFlight, h.InstrumentGround};
        // clang-format on
        for (int16_t c = 5; c <= 25; ++c) {
            SCOPED_TRACE(c);
            // Column 5 takes values[0], column 12 takes values[7] (single-engine Command Day) and
            // column 25 takes values[20]. A column added to the grid must go into the list at the
            // same place, or the later ones are compared with the wrong hours.
            EXPECT_EQ(cell(window, row, c).Text(), HoursText(values[c - 5]));
            EXPECT_EQ(cell(window, row, c).Alignment(), lxAlignRight);
        }
    }
};

}  // namespace

// Most figures are compared with what the library returns, which would not notice an error shared
// by both sides. The few written-out texts, such as the dates and grand totals, pin the results
// independently.
TEST_F(ExperienceSummaryWindowTest, EveryCellIsTheLibrarysFigureInEitherTotallingMode) {
    for (int16_t totalling : {dbPastExperienceTotalsBroughtForward, dbPastExperienceAircraftTypeTotalsBroughtForward}) {
        SCOPED_TRACE(totalling);
        writeFay(totalling);
        // Opened again on each pass, after the files have been rewritten for the other mode.
        OrvDatabase().OpenDatabase(folder_);
        auto window = openSummary();
        const Pilot fay = PilotNamed("Fay");
        EXPECT_EQ(window->windowTitle(), "Summary of Experience - Fay as at 15-Mar-24");

        const bool overall = totalling == dbPastExperienceTotalsBroughtForward;
        // Types sort without regard to case, so "be20" comes before "C172", and each shows the
        // spelling of its type record, not the aircraft's. Only the overall mode has a row for
        // brought-forward hours.
        EXPECT_EQ(firstColumn(*window), overall ? QStringList({"(Brought Fwd)", "be20", "C172", "DHC8", "Totals:"})
                                                : QStringList({"be20", "C172", "DHC8", "Totals:"}));
        const int16_t first = overall ? 2 : 1;
        const auto types = fay.AircraftTypes();
        for (int16_t r = first; r < first + 3; ++r) {
            // Looks the type up by the name in the row, so the figures are checked against the
            // type the user sees there, whatever its position.
            const PilotAircraftType type = types->Item(OrvVariant::fromString(cell(*window, r, 1).Text()));
            SCOPED_TRACE(type.TheType().toStdString());
            const PilotFlightHours hours = type.Experience(kAsAt);
            EXPECT_EQ(cell(*window, r, 2).Text(), HoursText(hours.TotalFlightHours()));
            // A last-flown date of 0 means never flown and must leave the cell empty rather than
            // print day zero as a date.
            EXPECT_EQ(cell(*window, r, 3).Text(),
                      type.LastFlown() == 0 ? QString() : FormatDate(type.LastFlown(), QStringLiteral("medium date")));
            EXPECT_EQ(cell(*window, r, 4).Text(), type.Remarks());
            expectHoursCells(*window, r, hours);
        }
        // 31 December plus 40 days. That flight was on aircraft 3, so the date is right only if
        // both spellings are taken as one type.
        EXPECT_EQ(cell(*window, first + 1, 3).Text(), "09-Feb-24");  // C172, last on the "c172" aircraft
        EXPECT_EQ(cell(*window, first + 2, 3).Text(), "");           // DHC8, never flown
        if (overall) {
            expectHoursCells(*window, 1, types->BroughtForward());
            // 1234.56 rounded to one decimal.
            EXPECT_EQ(cell(*window, 1, 12).Text(), "1234.6");
        }
        const auto experience = fay.Experience(kAsAt);
        const int16_t totals = grid(*window).Rows().Count();
        expectHoursCells(*window, totals, experience->GrandTotals());
        for (int16_t c : std::initializer_list<int16_t>{2, 3, 4}) EXPECT_EQ(cell(*window, totals, c).Text(), "");
        // The labels end in a blank, which the expected text has to include.
        EXPECT_EQ(ControlOf<QLabel>(*window, "lblTotalAeronauticalExperience")->text(),
                  HoursText(experience->TotalAeronauticalExperience()) + " ");
        EXPECT_EQ(ControlOf<QLabel>(*window, "lblGrandTotalFlyingHours")->text(),
                  HoursText(experience->GrandTotalFlyingHours()) + " ");
        // Overall: 1246.86 + 8.2 = 1255.06, shown as 1255.1. By type: 157.5 + 8.2 = 165.7.
        EXPECT_EQ(ControlOf<QLabel>(*window, "lblGrandTotalFlyingHours")->text(), overall ? "1255.1 " : "165.7 ");
    }
}

TEST_F(ExperienceSummaryWindowTest, OnlyTheTotalsRowsNameAndEngineCellsAreBoldOnTheTotalsColour) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    OrvDatabase().OpenDatabase(folder_);
    auto window = openSummary();
    const int16_t totals = grid(*window).Rows().Count();
    for (int16_t r = 1; r <= totals; ++r)
        for (int16_t c = 1; c <= 25; ++c) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(c).toStdString());
            // Columns 8 to 23 hold the engine hours; 5 to 7 are instructor hours and 24 and 25
            // instrument hours, which stay plain even in the totals row.
            const bool marked = r == totals && (c == 1 || (c >= 8 && c <= 23));
            EXPECT_EQ(cell(*window, r, c).Bold(), marked);
            // The cell's colour number has blue in the high byte and red in the low one, so
            // 0xFFF8DF is the same colour as QColor(0xDF, 0xF8, 0xFF) in the painted check below.
            if (marked)
                EXPECT_EQ(cell(*window, r, c).BackColor(), 0xFFF8DF);
            else
                EXPECT_NE(cell(*window, r, c).BackColor(), 0xFFF8DF);
        }
    // As painted: the engine cells on the totals colour, the instructor and instrument cells not.
    LattixWidget& totalsGrid = *ControlOf<LattixWidget>(*window, "grdTotals");
    const QImage picture = totalsGrid.grab().toImage();
    EXPECT_EQ(CommonColour(picture, CellRectOnPicture(totalsGrid, totals, 1, picture)), QColor(0xDF, 0xF8, 0xFF));
    EXPECT_NE(CommonColour(picture, CellRectOnPicture(totalsGrid, totals, 5, picture)), QColor(0xDF, 0xF8, 0xFF));
}

// An aircraft of type C172 exists, but no type record is written for Fay, so the aircraft alone
// must not produce a row. In the by-type mode there is no brought-forward row either, which makes
// the totals row number 1.
TEST_F(ExperienceSummaryWindowTest, APilotWithoutTypesShowsOnlyZeroTotals) {
    writePilot("Fay", {Day(kMar12)}, [](PilotConfigRecord& config) {
        config.setPastExperienceHoursTotalling(dbPastExperienceAircraftTypeTotalsBroughtForward);
    });
    writeAircraft({{1, "VH-AAA", "C172"}});
    OrvDatabase().OpenDatabase(folder_);
    auto window = openSummary();
    EXPECT_EQ(firstColumn(*window), QStringList({"Totals:"}));
    for (int16_t c = 5; c <= 25; ++c) EXPECT_EQ(cell(*window, 1, c).Text(), "0.0");
    EXPECT_EQ(ControlOf<QLabel>(*window, "lblTotalAeronauticalExperience")->text(), "0.0 ");
    EXPECT_EQ(ControlOf<QLabel>(*window, "lblGrandTotalFlyingHours")->text(), "0.0 ");
}

TEST_F(ExperienceSummaryWindowTest, ARemarkEditRewritesThatTypesRecordAndNothingElse) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    OrvDatabase().OpenDatabase(folder_);
    auto window = openSummary();
    // Both files are read before the edit, so the later comparison shows every byte that the edit
    // changed.
    const QByteArray before = fileBytes("Fay.60A");
    const QByteArray config = fileBytes("Fay.60C");

    // Only the types' remarks open an editor: not the brought-forward or totals rows, nor the figures.
    EXPECT_FALSE(grid(*window).StartEdit(cell(*window, 1, 4)));
    EXPECT_FALSE(grid(*window).StartEdit(cell(*window, 5, 4)));
    EXPECT_FALSE(grid(*window).StartEdit(cell(*window, 3, 1)));
    EXPECT_FALSE(grid(*window).StartEdit(cell(*window, 3, 12)));
    // The limit equals the 100 bytes that the remark takes in the record, as patched into the
    // expected bytes below.
    EXPECT_EQ(cell(*window, 3, 4).MaxLength(), 100);
    ASSERT_TRUE(grid(*window).StartEdit(cell(*window, 3, 4)));  // C172
    auto* box = qobject_cast<QLineEdit*>(ControlOf<LattixWidget>(*window, "grdTotals")->editors().TextEditor());
    ASSERT_NE(box, nullptr);
    box->setText("Sold in 2024");
    grid(*window).EndEdit();
    EXPECT_EQ(cell(*window, 3, 4).Text(), "Sold in 2024");

    const QByteArray after = fileBytes("Fay.60A");
    ASSERT_EQ(after.size(), before.size());
    QByteArray expected = before;
    // C172 is the first record in the file although it stands in row 3 of the grid, so its remark
    // begins at byte 20 of the file. A save that went by grid position would change another
    // record.
    fixture::text(expected, 20, 100, "Sold in 2024");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(fileBytes("Fay.60C"), config);
    // A freshly fetched pilot gives the new remark too, so it does not live only in the window.
    EXPECT_EQ(PilotNamed("Fay").AircraftTypes()->Item(OrvVariant::fromString("C172")).Remarks(), "Sold in 2024");
}

TEST_F(ExperienceSummaryWindowTest, ARemarkThatCannotBeStoredIsShownAndTheCellKeepsTheStoredText) {
    writeFay(dbPastExperienceAircraftTypeTotalsBroughtForward);
    OrvDatabase().OpenDatabase(folder_);
    auto window = openSummary();
    // Another window deletes the type the row stands for.
    const auto types = PilotNamed("Fay").AircraftTypes();
    // Deleted through a separate pilot object, so the open window still shows the row and its
    // remark. Row 3 is DHC8 here because this mode has no brought-forward row.
    types->Delete(types->Item(OrvVariant::fromString("DHC8")));
    // Read after the deletion, so the last check concerns only what the failed save does to the
    // file.
    const QByteArray stored = fileBytes("Fay.60A");

    ASSERT_TRUE(grid(*window).StartEdit(cell(*window, 3, 4)));
    qobject_cast<QLineEdit*>(ControlOf<LattixWidget>(*window, "grdTotals")->editors().TextEditor())->setText("Gone");
    grid(*window).EndEdit();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    // The style may combine several flags, so only the critical bits are compared.
    EXPECT_EQ(prompts_.messages[0].style & mbCritical, mbCritical);
    EXPECT_EQ(cell(*window, 3, 4).Text(), "Float plane");
    EXPECT_EQ(fileBytes("Fay.60A"), stored);
}

TEST_F(ExperienceSummaryWindowTest, PlacementAndColumnWidthsAreKeptPerPilot) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    writePilot("Gus", {Day(kMar12)});
    OrvDatabase().OpenDatabase(folder_);
    // Gus's window gives the designed size before Fay's is resized, and is gone at the end of this
    // statement.
    const QSize designed = openSummary("Gus")->size();
    {
        // The block destroys the window at its end, so the next one can only get its size and
        // widths from what was kept.
        auto window = openSummary();
        window->resize(designed + QSize(120, 60));
        Header remarks = grid(*window).Headers().Item(VariantValue(int16_t(4)));
        remarks.setWidth(321);
        // Setting the width in code is not a drag by the user, so the test itself reports the end
        // of the resize.
        grid(*window).eventSink()->HeaderResizeFinished(remarks);
    }
    auto again = openSummary();
    EXPECT_EQ(again->size(), designed + QSize(120, 60));
    EXPECT_EQ(grid(*again).Headers().Item(VariantValue(int16_t(4))).Width(), 321);
    // Gus must still have the designed size and width after Fay's were kept, which fails if the
    // settings are shared between pilots.
    auto gus = openSummary("Gus");
    EXPECT_EQ(gus->size(), designed);
    EXPECT_EQ(grid(*gus).Headers().Item(VariantValue(int16_t(4))).Width(), 200);
}

TEST_F(ExperienceSummaryWindowTest, PrintAsksForTheReportAsAtTheWindowsDate) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    OrvDatabase().OpenDatabase(folder_);
    auto window = openSummary();
    QStringList asked;
    // The hook is filled after the window is built, so the test passes only if the window looks it
    // up at the click.
    program_.Links.Reports.ShowExperienceSummaryReport = [&](const Pilot& pilot, double end, double start) {
        asked << QStringLiteral("%1 %2 %3").arg(pilot.Name()).arg(end).arg(start);
    };
    EXPECT_TRUE(ControlOf<QPushButton>(*window, "cmdPrint")->isEnabled());
    ControlOf<QPushButton>(*window, "cmdPrint")->click();
    // The end date is the window's as-at date and the start is passed as 0.
    EXPECT_EQ(asked, QStringList({QStringLiteral("Fay %1 0").arg(kAsAt)}));
}

TEST_F(ExperienceSummaryWindowTest, TheMainWindowAsksBeforeTheReferenceDateAndOpensOnlyOnYes) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    // Written over the first configuration to move the reference date 30 days past kToday, which
    // is what makes the main window ask.
    writePilot("Fay", {Day(kMar12)}, [&](PilotConfigRecord& config) {
        config.setPastExperienceReferenceDate(kToday + 30);
        config.setBroughtForward(BroughtForwardBytes());
    });
    openWindow("Fay");
    QAction* command = ControlOf<QAction>(form(), "mnuSummaryOfExperience");
    ASSERT_TRUE(command->isEnabled());
    prompts_.answerMessage(answerNo);
    command->trigger();
    EXPECT_EQ(prompts_.messages.size(), 1u);
    // After No, control returns with no modal window left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QString shown;
    // Starts as true so that the final check fails if the window never appears and the callback
    // never runs.
    bool hourglassWhileShown = true;
    // Set up before the trigger, because a modal window holds up the caller until it closes; the
    // callback closes it so that the test can go on.
    WhenModalShown<frmPilotExperienceSummary>([&](frmPilotExperienceSummary* window) {
        shown = window->windowTitle();
        hourglassWhileShown = QGuiApplication::overrideCursor() != nullptr;
        window->close();
    });
    prompts_.answerMessage(answerYes);
    // The toolbar button is a second way to the same window and must ask the same question.
    // Messages add up over the test, so the count becomes 2.
    form().ToolbarButton("AircraftCheck")->trigger();
    EXPECT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(shown, QStringLiteral("Summary of Experience - Fay as at ") + FormatDate(workDate(), "medium date"));
    EXPECT_FALSE(hourglassWhileShown);
}

TEST_F(ExperienceSummaryWindowTest, AFailingFillOpensNoWindowAndTakesTheHourglassOff) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    OrvDatabase().OpenDatabase(folder_);
    const Pilot fay = PilotNamed("Fay");
    // The store now holds another folder, without Fay.
    QTemporaryDir other;
    // The aircraft file is copied so that Fay's own files are what the fill lacks.
    QFile::copy(folder_ + "Aircraft.dat", other.path() + "/Aircraft.dat");
    OrvDatabase().OpenDatabase(other.path() + "/");
    bool opened = false;
    // If a window did open, its modal loop would block the test; this timer notes it and closes
    // it.
    QTimer::singleShot(200, [&] {
        if (auto* window = qobject_cast<frmPilotExperienceSummary*>(QApplication::activeModalWidget())) {
            opened = true;
            window->close();
        }
    });
    // The error must reach the caller, and the wait cursor must be gone by then even though the
    // fill was cut short.
    EXPECT_THROW(ShowExperienceSummary(program_.Links.Reports, nullptr, fay, kAsAt), OrvError);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Waits past the timer's 200 ms, so it fires before the flag is read and while the variable it
    // captured by reference still exists.
    WaitUntil([] { return false; }, 300);
    EXPECT_FALSE(opened);
}
