#pragma once
// The pilot list: the program's home window while no pilot is open. It lists the
// pilots of one crew group by name and is where pilots are opened, renamed and
// deleted and the program-wide administration is reached. Only it or the main
// window is visible at a time; closing it ends the program.
#include "CrewGroups.h"
#include "LattixHandles.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <vector>

class ControlAnchor;
class FormRestore;
class frmAbout;
class HeadersRestore;
class LattixWidget;
class QAction;
class QDateEdit;
class QLabel;
class QMenu;
struct PilotWindowLinks;
struct ProgramState;

class frmPilotSum : public QMainWindow, private LattixEvents {
public:
    // Runs the whole load: menus, placement, the list for today's date.
    explicit frmPilotSum(ProgramState& program, QWidget* parent = nullptr);
    ~frmPilotSum() override;

    // What the program connects: the shutdown after the window closed, and the
    // immediate end of File > Exit (unset: the process exits).
    std::function<void()> EndProgram;
    std::function<void()> ExitProcess;
    // Run by File > Exit before the process ends: the other windows write the settings they keep.
    std::function<void()> SaveOtherWindowSettings;

    // The date the list was loaded on (a whole day serial).
    double WorkDate() const;
    void RefreshList();
    CrewGroup SelectedCrewGroup() const;
    static QString ToSingularNoun(const QString& text);

    // The commands, as the menus, keys and mouse run them.
    void OpenSelectedPilot();
    // Unlocks the selected name and opens its editor; the rename runs when it closes.
    void StartRename();
    // The administrator log-in, then the delete with its question.
    void DeleteCommand();
    void ChangeSelectedPilotPassword();
    void ChooseCrewGroup(int index);
    void SortByHeader(const Header& header);
    void SetShowLastEntry(bool value);
    void ExitProgram();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    LattixWidget* grdPilotSum = nullptr;
    QDateEdit* dtpNewDate = nullptr;
    QLabel* stbMainPanel1 = nullptr;
    QLabel* stbMainPanel2 = nullptr;

    QMenu* mnuFile_Lst = nullptr;
    QAction* mnuNew_Lst = nullptr;
    QAction* mnuOpen_Lst = nullptr;
    QAction* mnuRename = nullptr;
    QAction* mnuDelete_Lst = nullptr;
    QAction* mnuChangePilotPassword = nullptr;
    QAction* mnuChangeAdminPassword = nullptr;
    QAction* mnuSep8 = nullptr;
    QAction* mnuFAIDExport = nullptr;
    QAction* mnuArchive = nullptr;
    QAction* mnuSep7 = nullptr;
    QAction* mnuReports = nullptr;
    QAction* mnuExit_Lst = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditAircraft = nullptr;
    QAction* mnuEditSummaryColumns = nullptr;
    QAction* mnuEditOptions = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuCurrency = nullptr;
    QAction* mnuShowLastEntry = nullptr;
    QAction* mnuCrewGroupSeperator = nullptr;
    std::vector<QAction*> mnuCrewGroup;  // element i is mnuCrewGroup[i - 1]
    QAction* mnuSep12 = nullptr;
    QAction* mnuRefresh_Lst = nullptr;
    QMenu* mnuHelp_Lst = nullptr;
    QAction* mnuContents_Lst = nullptr;
    QAction* mnuSearchfor_Lst = nullptr;
    QAction* mnuOrv_Lst = nullptr;

    // Help > About's window while it is open.
    QPointer<frmAbout> about_;
    ProgramState& program_;
    void buildMenus();
    void nameControls();
    void BuildPilotListHeaders();
    void LoadPilotList(const CrewGroup& group, double date);
    void AddPilotRow(const QString& name, bool keyed);
    int16_t GetSelectedRowIndex();
    void DeleteSelectedPilot();
    void TickCrewGroup(const CrewGroup& group);
    void ShowCrewGroupCaption(const CrewGroup& group);
    bool ReadShowLastEntry();
    void RenameEdited(const Cell& cell, QString& newText, bool& cancel);

    // LattixEvents of grdPilotSum.
    void DblClick() override;
    void KeyPress(int16_t& KeyAscii) override;
    void KeyUp(int16_t& KeyCode, int16_t& Shift) override;
    void HeaderClick(const Header& header) override;
    void HeaderResizeFinished(const Header& header) override;
    void BeforeEdit(const Cell& cell, bool& Cancel) override;
    void AfterEdit(const Cell& cell, QString& NewString, bool& Cancel) override;

    int32_t lastSortOrder_ = lxAscending;
    int16_t lastSortColumn_ = 0;
    QString oldName_;
    std::optional<Header> pilotHeader_;
    ControlAnchor* anchor_ = nullptr;
    FormRestore* restore_ = nullptr;
    HeadersRestore* headersRestore_ = nullptr;
    bool loading_ = true;
};

// The program's links to the list: whether it is the visible window, and reloading it.
void InstallPilotListLinks(PilotWindowLinks& links, frmPilotSum* window);
