// Qt's file dialogs behind the provider, shown offscreen and answered as a
// user would: the callback comes later, from the event loop.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include "DocumentTestSupport.h"
#include "QtNavDialogs.h"

namespace {

template <class T>
T* OpenDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(w); found != nullptr && found->isVisible()) return found;
    }
    return nullptr;
}

void PumpUntil(const bool& done) {
    for (int i = 0; i < 200 && !done; ++i) UEventPump::PumpQt(5);
}

}  // namespace

TEST(QtFileDialogs, SaveAsAnswersTheFolderTheNameAndWhetherAFileIsReplaced) {
    TestQtApp();
    TempFolder folder;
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
        ASSERT_TRUE(dialogs.StartPutFile(request, [&](NavUserAction a, const NavReplyRecord& r) {
            action = a;
            reply = r;
            done = true;
        }));
        EXPECT_FALSE(done);  // the dialog does not block
        auto* dialog = OpenDialog<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->setDirectory(QString::fromStdString(folder.Path().string()));
        dialog->selectFile(QString::fromStdString(name));
        QMetaObject::invokeMethod(dialog, "accept");
        PumpUntil(done);
        ASSERT_TRUE(done);
        EXPECT_EQ(action, kNavUserActionSaveAs);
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
    UFileDialogs::RegisterFileType(kType, {});
}

TEST(QtFileDialogs, TheSaveChangesQuestionAnswersEachButton) {
    TestQtApp();
    QtNavDialogs dialogs;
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
        EXPECT_TRUE(box->text().contains("Lecture"));
        box->button(button)->click();
        PumpUntil(done);
        EXPECT_EQ(action, expected);
    }
}
