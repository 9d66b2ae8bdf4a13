/*
 * Prepares three known aircraft before each test and gives the tests short ways to drive the
 * window and read back the result. A test opens the window with openWindow, reads or changes cells
 * through helpers that count rows and columns from 1, and compares storedTable with the lines it
 * expects. The grid helpers see what the window shows, while storedTable sees what was saved, so a
 * test can tell a pending edit from a stored one. Message boxes raised on the way end up in
 * prompts.
 */
#pragma once
// The aircraft list window over a data folder whose table the test writes through
// OrvDB: VH-AAA and VH-BBB (C172, piston, single) and VH-CCC (BE20, turbine, multi).
#include "PilotWindowFixture.h"
#include "WindowControls.h"

#include "Aircraft.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "frmAircraft.h"

#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

inline LattixWidget* aircraftGrid(const frmAircraft& window) { return ControlOf<LattixWidget>(window, "grdAircraft"); }

// The defaults describe a piston single, so a test names the engine values only for other
// aircraft, as for VH-CCC.
struct StoredAircraft {
    QString registration;
    QString type;
    int32_t engineType = orvPistonEngine;
    int32_t engines = orvSingleEngine;
};

class AircraftListTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        writeTable({{"VH-AAA", "C172"}, {"VH-BBB", "C172"}, {"VH-CCC", "BE20", orvTurbineEngine, orvMultiEngine}});
    }

    // The folder's table becomes exactly these aircraft, in this order.
    void writeTable(const std::vector<StoredAircraft>& wanted) {
        openStore();
        const auto table = aircraft();
        // A new folder starts with one aircraft of its own: it becomes the first.
        Aircraft first = table->Item(OrvVariant::fromInteger(1));
        set(first, wanted.front());
        first.Save();
        for (size_t i = 1; i < wanted.size(); ++i) {
            Aircraft next = table->Add();
            set(next, wanted[i]);
            next.Save();
        }
    }
    static void set(Aircraft& aircraft, const StoredAircraft& from) {
        aircraft.setRegistration(from.registration);
        aircraft.setTheType(from.type);
        aircraft.setEngineType(from.engineType);
        aircraft.setEngines(from.engines);
    }
    static std::shared_ptr<AircraftSet> aircraft() { return OrvDatabase().Aircraft(); }
    // "registration type engineType engines" of every stored aircraft, re-read from the folder.
    QStringList storedTable() {
        OrvDatabase().OpenDatabase(folder_);
        QStringList lines;
        const auto table = aircraft();
        for (int16_t i = 1; i <= table->Count(); ++i) {
            const Aircraft a = table->Item(OrvVariant::fromInteger(i));
            // The engine values appear as numbers: VH-CCC, a turbine with several engines, reads
            // "VH-CCC BE20 1 1", and a piston single ends in "0 0".
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(a.Registration(), a.TheType())
                         .arg(a.EngineType())
                         .arg(a.Engines());
        }
        return lines;
    }

    std::unique_ptr<frmAircraft> openWindow() {
        auto window = std::make_unique<frmAircraft>();
        window->show();
        return window;
    }
    static Lattix& grid(frmAircraft& window) { return *aircraftGrid(window)->grid(); }
    static Row row(frmAircraft& window, int16_t index) { return grid(window).Rows().Item(VariantValue(index)); }
    static Cell cell(frmAircraft& window, int16_t index, int16_t column) { return row(window, index).Cell(column); }
    static QStringList rowTexts(frmAircraft& window, int16_t index) {
        QStringList texts;
        // The grid puts the type first and the registration second, the reverse of StoredAircraft
        // and of the lines from storedTable.
        for (int16_t column = 1; column <= 4; ++column) texts << cell(window, index, column).Text();
        return texts;
    }
    static std::pair<int16_t, int16_t> selected(frmAircraft& window) {
        const std::optional<Cell> current = grid(window).SelectedCell();
        // The pair {0, 0} means that no cell is selected; it cannot be mistaken for a cell, since
        // both numbers start at 1.
        if (!current) return {0, 0};
        return {current->ParentRow().Index(), current->ColumnOf()};
    }
    static void fillRow(frmAircraft& window, int16_t index, const QString& type, const QString& registration,
                        const QString& engineType = QStringLiteral("Piston Engine"),
                        const QString& engines = QStringLiteral("Single Engine")) {
        cell(window, index, 1).setText(type);
        cell(window, index, 2).setText(registration);
        cell(window, index, 3).setText(engineType);
        cell(window, index, 4).setText(engines);
    }

    // Holds the messages shown so far in order, and takes the answer for a question before the
    // click that raises it.
    ScriptedPrompts prompts;
};
