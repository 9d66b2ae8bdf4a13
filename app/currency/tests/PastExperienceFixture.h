/*
 * A test writes Fay's files with writeFay, opens the folder with openStore and shows the editor
 * with openEditor, in that order, because each step reads what the one before left on disk or in
 * program_. The grid helpers look the control up anew on each call and address rows from 1. The
 * byte helpers read the saved files directly, so a test can compare what reached the disk with
 * what the window shows.
 */
#pragma once
// The past experience editor over Fay, written byte for byte: two aircraft, two
// logbook entries, the types C172 (remark "Club aircraft", 100.05 Command Day) and
// BE20, and brought-forward hours; ".60C" record 1 holds the reference date at 3530,
// the brought-forward hours at 3618 and the totalling at 4356.
#include "ExperienceWindowFixture.h"

#include "LattixHandles.h"
#include "LattixWidget.h"
#include "WindowControls.h"
#include "frmPilotPastExperience.h"

#include <QApplication>
#include <QLineEdit>
#include <cstring>
#include <memory>

inline constexpr int kReferenceDateAt = 3530;
inline constexpr int kBroughtForwardAt = 3618;
inline constexpr int kTotallingAt = 4356;
inline const double kReference = Serial(2023, 12, 31);

// Cuts the file down to record 1, which the offsets above count from; a shorter file comes back
// whole.
inline QByteArray ConfigRecord(const QByteArray& file) { return file.left(kPilotConfigRecordSize); }
inline double StoredReferenceDate(const QByteArray& config) {
    double date = 0;
    // 3530 is no multiple of 8, so the double is copied out rather than read in place; the bytes
    // must reach at least to 3538.
    std::memcpy(&date, config.constData() + kReferenceDateAt, 8);
    return date;
}
// Hours of a 736-byte block (a ".60A" record or the brought-forward block) at an offset within it.
inline float HoursAt(const QByteArray& bytes, int block, int offset) { return fixture::readF32(bytes, block + offset); }

// These offsets count within a block, so brought-forward Command Day lies at 3618 + 136 = 3754 in
// the ".60C", and that of the second ".60A" record at 736 + 136 = 872.
inline constexpr int kCommandDay = 136;       // single-engine Command Day
inline constexpr int kMultiCoPilotDay = 168;  // multi-engine Co-Pilot Day
inline constexpr int kInstrumentGround = 180;

class PastExperienceWindowTest : public ExperienceWindowTest {
protected:
    // The logbook dates follow kReference (5 and 6 January 2024), not the reference argument, so
    // another date moves the reference past or before them.
    void writeFay(int16_t totalling, double reference = kReference) {
        writePilot("Fay", {Day(kMar12)}, [&](PilotConfigRecord& config) {
            config.setPastExperienceReferenceDate(reference);
            config.setPastExperienceHoursTotalling(totalling);
            // Zeroed first, so that each figure not set below reads as 0.0.
            QByteArray broughtForward(736, '\0');
            fixture::f32(broughtForward, kCommandDay, 1234.56f);
            fixture::f32(broughtForward, kInstrumentGround, 2.5f);
            config.setBroughtForward(broughtForward);
        });
        writeAircraft({{1, "VH-AAA", "C172"}, {2, "VH-BBB", "BE20", 1, 1}});
        writeLogbook("Fay", {{.date = kReference + 5, .index = 1, .aircraft = 1, .commandDay = 1.0f},
                             {.date = kReference + 6, .index = 1, .aircraft = 2, .coPilotDay = 2.0f}});
        writeTypes("Fay", {TypeRecordBytes("C172", "Club aircraft", 100.05f), TypeRecordBytes("BE20", "", 0.0f)});
    }
    void openStore() {
        OrvDatabase().OpenDatabase(folder_);
        program_.CurrentPilotName = QStringLiteral("Fay");
        LoadPilotConfig(program_.CurrentPilotName, program_.CurrentPilotConfig);
    }
    std::unique_ptr<frmPilotPastExperience> openEditor() {
        auto window = std::make_unique<frmPilotPastExperience>(program_);
        window->Load(PilotNamed("Fay"), kToday);
        window->show();
        // Lets the pending show and layout events run before the test touches the grid.
        QApplication::processEvents();
        return window;
    }
    static Lattix& grid(frmPilotPastExperience& w) { return *ControlOf<LattixWidget>(w, "grdStartingHours")->grid(); }
    static int16_t rowCount(frmPilotPastExperience& w) { return grid(w).Rows().Count(); }
    static Cell cell(frmPilotPastExperience& w, int16_t row, int16_t column) {
        return grid(w).Rows().Item(VariantValue(row)).Cell(column);
    }
    static QStringList column(frmPilotPastExperience& w, int16_t c) {
        QStringList texts;
        for (int16_t r = 1; r <= rowCount(w); ++r) texts << cell(w, r, c).Text();
        return texts;
    }
    // The user types into the cell's editor and leaves it.
    static void typeInto(frmPilotPastExperience& w, int16_t row, int16_t c, const QString& text) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(grid(w).StartEdit(cell(w, row, c)));
        auto* box = qobject_cast<QLineEdit*>(ControlOf<LattixWidget>(w, "grdStartingHours")->editors().TextEditor());
        ASSERT_NE(box, nullptr);
        box->setText(text);
        grid(w).EndEdit();
    }
    static std::pair<int16_t, int16_t> selected(frmPilotPastExperience& w) {
        const std::optional<Cell> current = grid(w).SelectedCell();
        // Rows count from 1, so row 0 can stand for no selection.
        if (!current) return {0, 0};
        return {current->ParentRow().Index(), current->ColumnOf()};
    }
    void expectFilesUnchanged(const QByteArray& types, const QByteArray& config) {
        EXPECT_EQ(fileBytes("Fay.60A"), types);
        EXPECT_EQ(fileBytes("Fay.60C"), config);
    }
};
