// Qt's file dialogs behind the provider, shown offscreen and answered as a
// user would: the callback comes later, from the event loop; the dialog that
// chooses a file to open shows its folder's columns whole.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <chrono>

#include "DocumentTestSupport.h"
#include "QtNavDialogs.h"

namespace {

// Starts the file dialogs and the save question of QtNavDialogs and plays the user. The Start
// calls return at once; the test finds the visible dialog with OpenDialog, sets and accepts it,
// and turns the event loop with PumpUntil until the callback has set its flag. ChooseOneFile
// blocks instead, so its test watches from a repeating timer that runs inside the dialog's loop.
// File types and the last chosen folder are kept in UFileDialogs across dialogs, so the order of
// the rounds matters.
template <class T>
T* OpenDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The visibility test matters in the loops: a dialog answered in the round before may
        // still exist, hidden, when the next one opens.
        if (auto* found = qobject_cast<T*>(w); found != nullptr && found->isVisible()) return found;
    }
    return nullptr;
}

// Takes the flag by reference, since the callback sets it during a pump. It gives up after 200
// turns, so callers must still check the flag.
void PumpUntil(const bool& done) {
    for (int i = 0; i < 200 && !done; ++i) UEventPump::PumpQt(5);
}

}  // namespace

TEST(QtFileDialogs, SaveAsAnswersTheFolderTheNameAndWhetherAFileIsReplaced) {
    TestQtApp();
    TempFolder folder;
    // A file already there under this name makes the second case answer that it replaces one.
    WriteWhole(folder.Path() / "Taken", "x");
    QtNavDialogs dialogs;
    for (const auto& [name, replacing] :
         std::vector<std::pair<std::string, bool>>{{"Lecture 3", false}, {"Taken", true}}) {
        NavDialogRequest request;
        request.clientName = "Corvane";
        request.fileName = "untitled";
        bool done = false;
        NavUserAction action = kNavUserActionNone;
        NavReplyRecord reply;
        // The callback writes to locals of this round, so it must have come before the round ends;
        // the ASSERT on done makes sure of that.
        ASSERT_TRUE(dialogs.StartPutFile(request, [&](NavUserAction a, const NavReplyRecord& r) {
            action = a;
            reply = r;
            done = true;
        }));
        EXPECT_FALSE(done);  // the dialog does not block
        auto* dialog = OpenDialog<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        // Otherwise Qt would ask about replacing "Taken" in a second dialog that nothing here
        // answers.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->setDirectory(QString::fromStdString(folder.Path().string()));
        dialog->selectFile(QString::fromStdString(name));
        // Called by name through the meta-object, as accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
        PumpUntil(done);
        ASSERT_TRUE(done);
        EXPECT_EQ(action, kNavUserActionSaveAs);
        // The temporary folder may be reached through a symbolic link, so the expected path is
        // resolved before the two are compared.
        EXPECT_EQ(fs::path(reply.folderPath), fs::canonical(folder.Path()));
        EXPECT_EQ(QString::fromStdU16String(reply.fileName).toStdString(), name);
        EXPECT_EQ(reply.replacing, replacing);
    }
}

TEST(QtFileDialogs, SaveAsGivesARegisteredTypeItsEndingAndOpensWhereTheLastSaveWent) {
    TestQtApp();
    TempFolder folder;
    constexpr OSType kType = FourCC("tsTD");
    UFileDialogs::RegisterFileType(kType, {"Test documents", "tstd", {}, {}});
    QtNavDialogs dialogs;
    // The first name has no ending and gets one; the second has it already and must not get it
    // twice. The second round also relies on the first having saved into the folder.
    for (const std::string typed : {"Lecture 3", "Lecture 4.tstd"}) {
        NavDialogRequest request;
        request.fileName = "untitled";
        request.fileType = kType;
        bool done = false;
        NavReplyRecord reply;
        ASSERT_TRUE(dialogs.StartPutFile(request, [&](NavUserAction, const NavReplyRecord& r) {
            reply = r;
            done = true;
        }));
        auto* dialog = OpenDialog<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Test documents (*.tstd)"});
        // Only the first round chooses the folder. The second finds it already set and just checks
        // it.
        if (typed == "Lecture 3") {
            dialog->setDirectory(QString::fromStdString(folder.Path().string()));
        } else {
            EXPECT_EQ(fs::path(dialog->directory().absolutePath().toStdString()), fs::canonical(folder.Path()))
                << "the second save starts where the first went";
        }
        dialog->selectFile(QString::fromStdString(typed));
        QMetaObject::invokeMethod(dialog, "accept");
        PumpUntil(done);
        ASSERT_TRUE(done);
        const std::string expected = typed == "Lecture 3" ? "Lecture 3.tstd" : typed;
        EXPECT_EQ(QString::fromStdU16String(reply.fileName).toStdString(), expected);
    }
    // Puts an empty entry in place of the test type, so its name and ending do not stay for later
    // tests.
    UFileDialogs::RegisterFileType(kType, {});
}

TEST(QtFileDialogs, TheSaveChangesQuestionAnswersEachButton) {
    TestQtApp();
    QtNavDialogs dialogs;
    // Discard, the button for not saving, has an action of its own, apart from Cancel, so the
    // caller can tell closing without saving from not closing at all.
    const std::vector<std::pair<QMessageBox::StandardButton, NavUserAction>> cases = {
        {QMessageBox::Save, kNavUserActionSaveChanges},
        {QMessageBox::Discard, kNavUserActionDontSaveChanges},
        {QMessageBox::Cancel, kNavUserActionCancel}};
    for (auto [button, expected] : cases) {
        NavDialogRequest request;
        request.fileName = "Lecture";
        bool done = false;
        NavUserAction action = kNavUserActionNone;
        ASSERT_TRUE(dialogs.StartAskSaveChanges(request, [&](NavUserAction a) {
            action = a;
            done = true;
        }));
        auto* box = OpenDialog<QMessageBox>();
        ASSERT_NE(box, nullptr);
        // The question has to name the document it is about.
        EXPECT_TRUE(box->text().contains("Lecture"));
        box->button(button)->click();
        PumpUntil(done);
        EXPECT_EQ(action, expected);
    }
}

// What the open dialog shows of one file, read each turn of its loop until it is as it should be or time is up.
struct SShownFile {
    // True once the file's row has a place in the view, not merely an entry in the model.
    bool listed = false;
    QString type;
    std::vector<int> cutColumns;  // columns narrower than what they show
    bool withinScreen = false;
};

// Gives an empty result, with listed false, while the view, the model or the file's entry is not
// there yet. Qt reads the folder in the background, so the first calls may well find nothing.
SShownFile ReadShownFile(QFileDialog& dialog, const QString& name) {
    SShownFile shown;
    // Looked up by the object name that Qt gives this view inside its own dialog.
    auto* view = dialog.findChild<QTreeView*>("treeView");
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (view == nullptr || model == nullptr) return shown;
    const QModelIndex file = model->index(dialog.directory().filePath(name));
    if (!file.isValid()) return shown;
    shown.listed = view->visualRect(file).isValid();
    shown.type = model->type(file);
    for (int column = 0; column < view->header()->count(); ++column) {
        // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, hence the
        // cast. The hint is the width the cells need, and a section narrower than that cuts them.
        if (static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column) >
            view->header()->sectionSize(column))
            shown.cutColumns.push_back(column);
    }
    // frameGeometry takes in the window's frame, and availableGeometry leaves out the parts of the
    // screen that are reserved.
    shown.withinScreen = dialog.screen()->availableGeometry().contains(dialog.frameGeometry());
    return shown;
}

TEST(QtFileDialogs, OpenShowsEveryColumnWholeAndARegisteredTypeByItsName) {
    TestQtApp();
    TempFolder folder;
    // Qt's dialog keeps the widths of its columns in the user's settings: it starts from Qt's own here.
    TempFolder settings;
    // Has to come before the dialog is made, or widths saved by an earlier run would be used in
    // place of the defaults.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.Path().string()));
    const QString name = "Photosynthesis, week three.tstd";
    // A long name and a size of several digits make the columns need more than a narrow default
    // width.
    WriteWhole(folder.Path() / name.toStdString(), std::string(673000, '\0'));  // 657.2 KiB
    constexpr OSType kType = FourCC("tsTO");
    UFileDialogs::RegisterFileType(kType, {"Test lessons", "tstd", {}, "Open a Lesson"});
    // Makes the dialog open in the test's folder, as if the user had chosen it last.
    UFileDialogs::NoteChosenFolder(folder.Path().string());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    SShownFile shown;
    QTimer watch;
    // Set up before ChooseOneFile blocks, and run by the dialog's own loop every 20 ms from then
    // on.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = OpenDialog<QFileDialog>();
        if (dialog == nullptr) return;
        // Each look replaces the one before, so the checks at the end see the state in which the
        // dialog was closed.
        shown = ReadShownFile(*dialog, name);
        const bool right =
            shown.listed && shown.type == "Test lessons" && shown.cutColumns.empty() && shown.withinScreen;
        // Closes the dialog in either case: at once when all is right, or after ten seconds, so
        // that a failure shows up in the checks below and not as a hang.
        if (right || std::chrono::steady_clock::now() > deadline) dialog->reject();
    });
    watch.start(20);
    std::string path;
    // The watcher always rejects the dialog, so no file is chosen and the answer is false.
    EXPECT_FALSE(QtNavDialogs().ChooseOneFile(kType, path));
    UFileDialogs::RegisterFileType(kType, {});
    EXPECT_TRUE(shown.listed);
    EXPECT_EQ(shown.type.toStdString(), "Test lessons");
    EXPECT_EQ(shown.cutColumns, std::vector<int>{}) << "of name, size, type and date";
    EXPECT_TRUE(shown.withinScreen);
}
