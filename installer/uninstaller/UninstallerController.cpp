/*
 * Takes the window through the states ready, running and finished. AwakeFromNib sets the boxes
 * from what is installed; Uninstall hands the choices to the runner, whose output and end come
 * back through the AScriptRunnerClient calls. Success turns the action button into Quit, and the
 * next press of it reaches Uninstall again, which then offers the restart; failure leads back to
 * ready. Each way out passes ExitStatus to mServices.exit, so the state at that moment decides the
 * program's status.
 */
#include "UninstallerController.h"

#include <QCheckBox>
#include <QColor>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ARestarter.h"
#include "Gestalt.h"
#include "UninstallerWindow.h"

namespace {

const QString kQuitTitle = QStringLiteral("Quit");
const QColor kErrorColor(Qt::red);

const char* Choice(const QCheckBox* box) { return box->isChecked() ? "1" : "0"; }

void SetBox(QCheckBox* box, bool installed) {
    box->setEnabled(installed);
    box->setChecked(installed);
}

}  // namespace

UninstallerController::UninstallerController(UninstallerWindow& window, SServices services)
    : mWindow(window), mServices(std::move(services)) {
    // clicked is not emitted by setChecked, so the changes that UpdateCheckBoxes makes to the
    // drivers box do not call it again.
    for (QCheckBox* box : {window.removeMerrowindCheckBox, window.removeCorvaneCheckBox, window.removeDriversCheckBox,
                           window.removePreferencesCheckBox})
        connect(box, &QCheckBox::clicked, this, [this, box] { UpdateCheckBoxes(box); });
    connect(window.actionButton, &QPushButton::clicked, this, &UninstallerController::Uninstall);
    window.onClose = [this] { WindowWillClose(); };
    window.onQuit = [this] { Terminate(); };
}

void UninstallerController::AwakeFromNib() {
    const AInstalledItems& items = mServices.items;
    fHaveMRW = items.IsInstalled(AInstalledItems::kPanelApplication);
    fHaveCorvane = items.IsInstalled(AInstalledItems::kCorvane);
    fHaveDrivers = items.IsInstalled(AInstalledItems::kDrivers);
    fHavePreferences = items.IsInstalled(AInstalledItems::kPreferences);
    SetBox(mWindow.removeMerrowindCheckBox, fHaveMRW);
    SetBox(mWindow.removeCorvaneCheckBox, fHaveCorvane);
    SetBox(mWindow.removeDriversCheckBox, fHaveDrivers);
    SetBox(mWindow.removePreferencesCheckBox, fHavePreferences);
    fSavedRemoveDriversChoice = fHaveDrivers;
    // This also runs after a failed script, when the parts or the script itself may be gone; then
    // even the boxes of parts that were found are switched off.
    if (const std::string why = WhyNothingCanBeRemoved(); !why.empty()) {
        for (QCheckBox* box : {mWindow.removeMerrowindCheckBox, mWindow.removeCorvaneCheckBox,
                               mWindow.removeDriversCheckBox, mWindow.removePreferencesCheckBox})
            SetBox(box, false);
        mWindow.actionButton->setEnabled(false);
        AppendLog(why, nullptr);
    }
}

std::string UninstallerController::WhyNothingCanBeRemoved() const {
    const bool haveScript = std::filesystem::exists(mServices.scriptPath);
    // Preferences alone, with the script present, can be removed; without the script they count as
    // nothing installed. Only Corvane without a script gets the second message.
    if (!fHaveCorvane && (!haveScript || !(fHaveMRW || fHaveDrivers || fHavePreferences)))
        return "Nothing of Corvane is installed at " + mServices.prefix + ".";
    if (!haveScript)
        return "Corvane at " + mServices.prefix + " has no uninstall script (" + mServices.scriptPath +
               "), so it cannot be removed from here.";
    return "";
}

// An application that stays keeps the drivers it needs; the user's own drivers
// choice comes back once both applications go.
void UninstallerController::UpdateCheckBoxes(QCheckBox* sender) {
    if (!fHaveDrivers) return;
    QCheckBox* drivers = mWindow.removeDriversCheckBox;
    // With both applications installed, unticking one clears and locks the drivers box; ticking it
    // again unlocks the box and puts the saved choice back.
    if ((fHaveMRW && !mWindow.removeMerrowindCheckBox->isChecked()) ||
        (fHaveCorvane && !mWindow.removeCorvaneCheckBox->isChecked())) {
        drivers->setEnabled(false);
        drivers->setChecked(false);
    } else if (drivers->isEnabled()) {
        // Only a click on the drivers box itself changes the saved choice; a click on another box
        // leaves it alone.
        if (sender == drivers) fSavedRemoveDriversChoice = drivers->isChecked();
    } else {
        // A disabled box here means that an application had locked it before, so its present value
        // is not the user's.
        drivers->setEnabled(true);
        drivers->setChecked(fSavedRemoveDriversChoice);
    }
}

void UninstallerController::Uninstall() {
    if (mState == EState::kFinished) {
        SInt32 version = 0;
        Gestalt(gestaltSystemVersion, &version);
        char text[16];
        // The version is compared as hexadecimal text: 0x1028 becomes "1028", which contains
        // "102", so the program exits without offering a restart.
        std::snprintf(text, sizeof text, "%x", unsigned(version));
        if (std::strstr(text, "102") != nullptr) {
            std::fputs("\nOS version is 10.2", stderr);
            mServices.exit(ExitStatus());
            return;
        }
        OfferRestart();
        return;
    }
    if (mState == EState::kRunning) return;
    // The script tells the choices apart by position alone, and this order is not that of the
    // boxes in the window. The box of a missing part is unticked and so passes "0".
    const std::vector<std::string> arguments = {
        Choice(mWindow.removeDriversCheckBox), Choice(mWindow.removeCorvaneCheckBox),
        Choice(mWindow.removeMerrowindCheckBox), Choice(mWindow.removePreferencesCheckBox)};
    std::string error;
    // When the start fails the state stays ready and the controls stay as they were, so the user
    // can try again.
    if (!mServices.runner.Start(mServices.scriptPath, arguments, *this, error)) {
        AppendLog(error, &kErrorColor);
        return;
    }
    mState = EState::kRunning;
    SetControlsEnabled(false);
    mWindow.progress->setRange(0, 0);  // busy until the script reports its progress
}

void UninstallerController::StandardOutputData(std::string_view chunk) {
    for (const std::string& line : mOutputLines.Append(chunk)) ShowOutputLine(line);
}

void UninstallerController::StandardErrorData(std::string_view chunk) {
    for (const std::string& line : mErrorLines.Append(chunk)) AppendLog(line, &kErrorColor);
}

void UninstallerController::ScriptEnded(int exitStatus, const std::string& authorizationFailure) {
    // The last lines may lack a "\n". They are shown before the outcome, and a last progress line
    // still counts before the bar's range is looked at below.
    if (auto rest = mOutputLines.Finish()) ShowOutputLine(*rest);
    if (auto rest = mErrorLines.Finish()) AppendLog(*rest, &kErrorColor);
    QProgressBar* progress = mWindow.progress;
    if (exitStatus == 0 && authorizationFailure.empty()) {
        mState = EState::kFinished;
        if (progress->maximum() == 0) {  // the script never said how far it got
            progress->setRange(0, 1);
            progress->setValue(1);
        }
        mWindow.actionButton->setText(kQuitTitle);
        // Only the button comes back; the boxes stay locked because the choices have been carried
        // out.
        mWindow.actionButton->setEnabled(true);
        return;
    }
    mState = EState::kReady;
    // Leaves the busy display, which is the range 0 to 0, and empties the bar.
    progress->setRange(0, 1);
    progress->setValue(0);
    if (!authorizationFailure.empty()) {
        AppendLog(authorizationFailure, &kErrorColor);
        SetControlsEnabled(true);
        // Must follow SetControlsEnabled, which unlocks the drivers box even when an application
        // stays. With no sender the saved choice is kept.
        UpdateCheckBoxes(nullptr);
        return;
    }
    // Some of the chosen parts may be gone: the boxes show what is left.
    AppendLog(exitStatus < 0 ? std::string("The uninstall script was stopped before it ended.")
                             : "The uninstall script failed (exit status " + std::to_string(exitStatus) + ").",
              &kErrorColor);
    // Must come before AwakeFromNib, which only ever disables the button: in the other order it
    // would be pressable with nothing left to remove.
    mWindow.actionButton->setEnabled(true);
    AwakeFromNib();
}

void UninstallerController::ShowOutputLine(const std::string& line) {
    if (const auto value = ParseProgressLine(line)) {
        mWindow.progress->setRange(0, int(value->maximum));
        mWindow.progress->setValue(int(value->value));
        return;
    }
    AppendLog(line, nullptr);  // a malformed progress line is kept as text
}

void UninstallerController::AppendLog(const std::string& line, const QColor* color) {
    // A cursor of its own adds the text at the end, wherever the user has clicked or selected in
    // the log.
    QTextCursor cursor(mWindow.logView->document());
    cursor.movePosition(QTextCursor::End);
    // A fresh format for each line keeps the red of an error from running on into the next one.
    QTextCharFormat format;
    if (color != nullptr) format.setForeground(*color);
    cursor.insertText(QString::fromUtf8(line.data(), qsizetype(line.size())) + '\n', format);
    mWindow.logView->ensureCursorVisible();
}

// While the script runs nothing may change its choices; afterwards the boxes of
// installed parts take input again.
void UninstallerController::SetControlsEnabled(bool enabled) {
    mWindow.actionButton->setEnabled(enabled);
    mWindow.removeMerrowindCheckBox->setEnabled(enabled && fHaveMRW);
    mWindow.removeCorvaneCheckBox->setEnabled(enabled && fHaveCorvane);
    mWindow.removeDriversCheckBox->setEnabled(enabled && fHaveDrivers);
    mWindow.removePreferencesCheckBox->setEnabled(enabled && fHavePreferences);
}

void UninstallerController::OfferRestart() {
    // The pointer clears itself when the sheet is deleted, so another press of the button does
    // nothing only while the sheet exists.
    if (mSheet) return;
    auto* sheet = new QMessageBox(&mWindow);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setIcon(QMessageBox::Information);
    sheet->setText(tr("It is recommended that you restart your computer before continuing."));
    QPushButton* restart = sheet->addButton(tr("Restart"), QMessageBox::AcceptRole);
    sheet->addButton(kQuitTitle, QMessageBox::RejectRole);
    sheet->setDefaultButton(restart);
    sheet->setWindowModality(Qt::WindowModal);
    // open returns at once and the answer arrives here. Anything but the Restart button, Escape
    // included, gives 1001 and so just quits.
    connect(sheet, &QMessageBox::finished, this, [this, sheet, restart] {
        AlertDidEnd(sheet->clickedButton() == restart ? kRestartReturnCode : kRestartReturnCode + 1);
    });
    mSheet = sheet;
    sheet->open();
}

void UninstallerController::AlertDidEnd(int returnCode) {
    if (returnCode == kRestartReturnCode) {
        std::string error;
        // A refused restart is only reported; the program still ends, with status 0 because the
        // removal itself is done.
        if (!mServices.restarter.Restart(error)) std::fprintf(stderr, "Failed to restart: %s\n", error.c_str());
    }
    mServices.exit(ExitStatus());
}

void UninstallerController::Terminate() { mServices.exit(ExitStatus()); }

// Closing the window while the script runs gives status 1, as the state is not yet finished.
void UninstallerController::WindowWillClose() { mServices.exit(ExitStatus()); }
