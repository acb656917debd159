#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/asm/assembled_program.h"
#include "core/emulator/assemble_and_load.h"
#include "core/emulator/emulator.h"
#include "core/text/command_text.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;

namespace vorn {

class FindReplaceBar;
class SourceEditor;
class SourceHighlighter;
class WorkbenchMachineDocks;
class EmulatorEvents;
class MachineRequests;

// What the workbench asks of the program: the main window's own commands, so
// that a key here does exactly what its menu entry does there.
struct WorkbenchCommands {
    std::function<AssembleAndLoadOutcome(const std::string& source)> assembleAndLoad;
    std::function<void()> step, stepBack, run, animate, stop;
    std::function<void(std::uint8_t cell)> runTo;
};

// The workbench: one resizable window to write, assemble, run and debug a
// program in its own source lines. The source editor in the middle with the
// errors and warnings below it; the listing with the breakpoints, the
// registers and the watch list in docks; a tool bar and a status line.
class WorkbenchWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit WorkbenchWindow(WorkbenchCommands commands, QWidget* parent = nullptr);
    ~WorkbenchWindow() override;

    // Opens a source file (UTF-8 path); false, with a box, when it cannot be read.
    bool OpenFile(const QString& path);
    // Saves to the file's name, or asks for one; false when nothing was saved.
    bool Save();
    bool SaveAs(const QString& path);
    void NewFile();
    // Saves, writes the test file beside the source and loads it, as
    // Файл → Ассемблировать и загрузить... does; errors are marked here.
    void AssembleAndLoad();

    // Shows the machine as the emulator holds it and the marks of what the
    // last command changed; the source line of the instruction at SAK.
    void ShowMachine(const Emulator& emulator, const StateChanges& changes);
    // Follows the emulator: shows the machine after every command.
    void Follow(const EmulatorEvents& events);
    // The program commands are on once a program is loaded.
    void SetProgramLoaded(bool loaded);

    // What the user asks for in the docks, the margin and the menus:
    // breakpoints, watchpoints, hand edits, the way back to a writer.
    MachineRequests* Requests() const;
    // Says in the status line why a request changed nothing.
    void ShowRefusal(const std::string& text);

    SourceEditor* Editor() const { return editor_; }
    const QString& FileName() const { return fileName_; }
    bool Modified() const;
    // The errors and warnings of the text as it stands now, at once.
    void CheckNow();
    // The source line of a cell of the program loaded from here, if any.
    std::optional<int> LineOfCell(std::uint8_t cell) const;
    std::optional<std::uint8_t> CellOfLine(int line) const;

    // Keeps the text as it stands in the recovery file (recovery.cpp).
    void KeepForRecovery();
    // Puts back a text that the recovery file kept, unsaved, for its file.
    void Restore(const QString& fileName, const QString& text);

signals:
    void recentFilesChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetUpEditor();
    void SetUpMenus();
    QMenu* SetUpFileMenu();
    QMenu* SetUpEditMenu();
    QMenu* SetUpProgramMenu();
    void SetUpMessages();
    void SetUpStatusLine();
    QAction* NewAction(const QString& text, const QKeySequence& key, const QString& name,
                       const std::function<void()>& handler);
    QAction* CommandAction(MachineCommand command, const char* name, const std::function<void()>& handler);
    void UpdateCaption();
    std::string ShownFileName() const;
    bool AskToSaveChanges();
    bool WriteText(const QString& path);
    void SetFile(const QString& path);
    void AddRecentFile(const QString& path);
    void FillRecentMenu();
    void ShowMarks(const std::vector<SourceError>& errors, const std::vector<SourceError>& warnings);
    void ShowMessages();
    void OpenWithDialog();
    bool SaveWithDialog();
    void ToggleBreakpointAtCursor();
    void RunToCursor();
    void UpdateBreakpointLines(const Emulator& emulator);
    void BringSakIntoView(std::uint8_t sak);
    void UsePaletteColours();
    void DropRecovery();
    void ShowProblem(const std::string& text);

    WorkbenchCommands commands_;
    SourceEditor* editor_;
    SourceHighlighter* highlighter_;
    FindReplaceBar* findBar_;
    QListWidget* messages_;
    WorkbenchMachineDocks* docks_;
    QTimer* checkTimer_;
    QTimer* recoveryTimer_;
    QMenu* recentMenu_ = nullptr;
    QLabel* fileStatus_;
    QLabel* sakStatus_;
    QLabel* stopStatus_;
    QLabel* countStatus_;
    QList<QAction*> programActions_;
    QString fileName_;
    QString loadedTestFile_;
    std::optional<AssembledProgram> loaded_;  // the program of the last load from here
    const Emulator* emulator_ = nullptr;
};

// The recent files of the workbench, newest first, at most kRecentFiles.
inline constexpr int kRecentFiles = 8;
QStringList RecentSourceFiles();

}  // namespace vorn
