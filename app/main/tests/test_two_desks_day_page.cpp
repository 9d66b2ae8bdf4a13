// Two desks on one pilot's Day Hours page: this program's main window, and another
// desk played by a forked child that opens the folder itself and stores the day as
// the page does. Each store writes only what its user changed since the date was
// shown: a desk that typed nothing leaves the other's day as it is whatever it does
// (moves on, Setup's OK, Exit); changes of different fields both stay; the later
// save wins a field both changed.
#include "ChildProcess.h"
#include "MainWindowControls.h"
#include "StartupFixture.h"

#include "DaySave.h"
#include "DayWindows.h"
#include "PilotWriteLock.h"
#include "frmSetup.h"

#include <QAction>
#include <QPushButton>
#include <functional>

namespace {

const double kMar12 = Serial(2024, 3, 12);
const double kMar13 = Serial(2024, 3, 13);

using PageChange = std::function<void(DayHoursFigures&)>;

// Another desk on Fay, in a child process: on construction it shows the date as the
// files then hold it; store() has it store the page with the change made, as a date
// move does, and end.
class OtherDesk {
public:
    OtherDesk(const QString& folder, double date, const PageChange& change) {
        pid_ = faults::StartChild([&] {
            shown_.closeRead();
            go_.closeWrite();
            const QString name = QStringLiteral("Fay");
            OrvDatabase().OpenDatabase(folder);
            ProgramState program;
            program.CurrentPilotName = name;
            LoadPilotConfig(name, program.CurrentPilotConfig);
            DayEntrySession session(program);
            session.CurrentWorkDate = date;
            if (!OpenPilotDays(folder + name, session.CurrentDays)) throw OrvError(53, QStringLiteral("day files"));
            const DayRecord record = GetDayRecord(session.CurrentDays, date);
            const QString remarks = GetDayRemarks(session.CurrentDays, date);
            const DayAsShown shown{record, StoredDayToShow(OrvDatabase().Pilots().Item(name), record, remarks).Figures};
            shown_.send("x");
            go_.waitByte();

            DayHoursFigures figures = shown.Figures;
            change(figures);
            if (!OpenPilotDays(folder + name, session.CurrentDays)) throw OrvError(53, QStringLiteral("day files"));
            const PilotWriteLock lock(session.CurrentDays.DayFile.path());
            if (RemarksChanged(figures, shown)) StoreDayRemarks(session.CurrentDays, date, figures.Remarks);
            StoreDay(session, figures, shown);
        });
        shown_.closeWrite();
        go_.closeRead();
        shown_.waitByte();
    }
    OtherDesk(const OtherDesk&) = delete;
    OtherDesk& operator=(const OtherDesk&) = delete;
    ~OtherDesk() { store(); }

    // The child's exit status.
    int store() {
        go_.closeWrite();
        if (pid_ > 0) status_ = faults::WaitChild(pid_);
        pid_ = -1;
        return status_;
    }

private:
    faults::Pipe shown_;
    faults::Pipe go_;
    pid_t pid_ = -1;
    int status_ = -1;
};

void TheirDutyAndRemarks(DayHoursFigures& figures) {
    figures.Duties[0] = {700, 1500};
    figures.Remarks = QStringLiteral("Theirs");
}

class TwoDesksDayPageTest : public StartupTest {
protected:
    // Fay has a record of 12 March only; the main window shows 13 March, which has none.
    void SetUp() override {
        StartupTest::SetUp();
        writePilot(QStringLiteral("Fay"), {Day(kMar12)});
        ASSERT_TRUE(Main({folder_ + QStringLiteral("Fay.60D")}, session_));
        form().mnuDayHours_Click();
        form().mnuNextRecord_Click();
        ASSERT_EQ(workDate(), kMar13);
        prompts_.messages.clear();
    }
    frmMain& form() { return *mainWindow(); }
    void save() { ControlOf<QAction>(form(), "mnuSave")->trigger(); }

    // The date's record as the day file holds it (a blank one when none), and its remarks.
    std::pair<DayRecord, QString> storedDay(double date) const {
        DayRecordSet set;
        EXPECT_TRUE(ReadPilotDaysReadOnly(folder_ + QStringLiteral("Fay"), set));
        return {GetDayRecord(set, date), GetDayRemarks(set, date)};
    }
    // The date's record holds exactly these fields, and these remarks.
    void expectStored(double date, std::initializer_list<std::pair<int, int32_t>> fields, const QString& remarks) {
        const auto [record, storedRemarks] = storedDay(date);
        EXPECT_EQ(record, Day(date, fields));
        EXPECT_EQ(storedRemarks, remarks);
    }
};

}  // namespace

enum class Leave { NextDay, SetupOK, Exit };

class UntouchedDeskTest : public TwoDesksDayPageTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(UntouchedDeskTest, LeavingTheDateKeepsTheDayTheOtherDeskStored) {
    ASSERT_EQ(OtherDesk(folder_, kMar13, TheirDutyAndRemarks).store(), 0);
    expectStored(kMar13, {{3, 700}, {4, 1500}, {7, 80}}, QStringLiteral("Theirs"));

    switch (GetParam()) {
    case Leave::NextDay: form().mnuNextRecord_Click(); break;
    case Leave::SetupOK:
        WhenModalShown<frmSetup>([](frmSetup* setup) { ControlOf<QPushButton>(*setup, "cmdOK")->click(); });
        ControlOf<QAction>(form(), "mnuSetup")->trigger();
        break;
    case Leave::Exit:
        ControlOf<QAction>(form(), "mnuExit")->trigger();
        flushDeletes();
        ASSERT_EQ(mainWindow(), nullptr);
        break;
    }

    EXPECT_TRUE(prompts_.messages.empty()) << qPrintable(prompts_.messages.front().text);
    expectStored(kMar13, {{3, 700}, {4, 1500}, {7, 80}}, QStringLiteral("Theirs"));
    if (GetParam() != Leave::NextDay) return;
    // Back on the date, the page shows the other desk's day.
    form().mnuPreviousRecord_Click();
    EXPECT_EQ(EntryBoxOf(form(), 0)->text(), QStringLiteral("0700"));
    EXPECT_EQ(EntryBoxOf(form(), 1)->text(), QStringLiteral("1500"));
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "txtRemarks")->text(), QStringLiteral("Theirs"));
    expectStored(kMar13, {{3, 700}, {4, 1500}, {7, 80}}, QStringLiteral("Theirs"));
}

INSTANTIATE_TEST_SUITE_P(NextDaySetupOrExit, UntouchedDeskTest,
                         ::testing::Values(Leave::NextDay, Leave::SetupOK, Leave::Exit),
                         [](const ::testing::TestParamInfo<Leave>& leave) {
                             switch (leave.param) {
                             case Leave::NextDay: return std::string("NextDay");
                             case Leave::SetupOK: return std::string("SetupOK");
                             case Leave::Exit: break;
                             }
                             return std::string("Exit");
                         });

// Both desks change the shown day; the other desk stores before this one saves, or
// after it (having shown the day before this desk's save).
TEST_F(TwoDesksDayPageTest, BothDesksChangesStayAndTheLaterSaveWinsAFieldBothChanged) {
    using Fields = std::initializer_list<std::pair<int, int32_t>>;
    struct Case {
        const char* what;
        std::function<void()> mine;
        PageChange theirs;
        bool theyStoreFirst;
        Fields fields;
        Fields extensions;
        const char* remarks;
    };
    auto typeGroundLandingsAndIls = [this] {
        type(ControlOf<QLineEdit>(form(), "mskInstrumentGround"), QStringLiteral("1.0"));
        type(EntryBoxOf(form(), EntryBox::NightLandings), QStringLiteral("2"));
        ApproachTickOf(form(), 0)->setChecked(true);  // ILS, which ticks VOR too
    };
    auto typeMyDutyAndGround = [this] {
        type(EntryBoxOf(form(), EntryBox::Duty1On), QStringLiteral("0800"));
        type(EntryBoxOf(form(), EntryBox::Duty1Off), QStringLiteral("1600"));
        type(ControlOf<QLineEdit>(form(), "mskInstrumentGround"), QStringLiteral("1.0"));
    };
    auto typeMyRemarks = [this] { type(ControlOf<QLineEdit>(form(), "txtRemarks"), QStringLiteral("Mine")); };
    auto theirDutyAndInstrumentFlight = [](DayHoursFigures& figures) {
        figures.Duties[0] = {700, 1500};
        figures.InstrumentFlightHours = 1.5;
    };
    const Case cases[] = {
        {"different fields, theirs first",
         typeGroundLandingsAndIls,
         TheirDutyAndRemarks,
         true,
         {{3, 700}, {4, 1500}, {7, 80}, {8, -1}, {10, -1}, {17, 2}},
         {{1, 10}},
         "Theirs"},
        {"different fields, mine first",
         typeMyRemarks,
         theirDutyAndInstrumentFlight,
         false,
         {{3, 700}, {4, 1500}, {7, 80}, {14, 15}},
         {},
         "Mine"},
        {"the same field, mine later",
         typeMyDutyAndGround,
         TheirDutyAndRemarks,
         true,
         {{3, 800}, {4, 1600}, {7, 80}},
         {{1, 10}},
         "Theirs"},
        {"the same field, theirs later",
         typeMyDutyAndGround,
         TheirDutyAndRemarks,
         false,
         {{3, 700}, {4, 1500}, {7, 80}},
         {{1, 10}},
         "Theirs"},
    };
    double date = kMar13;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.mine();
        OtherDesk other(folder_, date, c.theirs);
        if (c.theyStoreFirst) {
            ASSERT_EQ(other.store(), 0);
        }
        save();
        if (!c.theyStoreFirst) {
            ASSERT_EQ(other.store(), 0);
        }
        EXPECT_TRUE(prompts_.messages.empty()) << qPrintable(prompts_.messages.front().text);
        const auto [record, remarks] = storedDay(date);
        EXPECT_EQ(record, Day(date, c.fields, c.extensions));
        EXPECT_EQ(remarks, QString::fromLatin1(c.remarks));

        // Each case on a date of its own, two days on: no duty runs over into it.
        ASSERT_TRUE(GoToDate(session_, date + 2, true));
        date += 2;
    }
}
