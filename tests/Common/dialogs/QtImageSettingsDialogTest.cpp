// The image formats' settings dialog as Qt shows it: titled after the format,
// offering what the writer can do, and answering OK with the choice and
// Cancel with userCanceledErr and the settings untouched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTimer>

#include "DocumentTestSupport.h"
#include "QtImageSettingsDialog.h"

TEST(QtImageSettings, TheDialogOffersWhatTheWriterCanDoAndAnswersOKOrCancel) {
    TestQtApp();
    QtImageSettingsDialog installed;
    struct Case {
        QDialogButtonBox::StandardButton button;
        OSErr answer;
        bool greyAfter;
    };
    for (const Case c :
         {Case{QDialogButtonBox::Ok, noErr, true}, Case{QDialogButtonBox::Cancel, userCanceledErr, false}}) {
        bool shown = false;
        QTimer::singleShot(20, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = true;
            EXPECT_EQ(dialog->windowTitle(), "JPEG Options");
            EXPECT_NE(dialog->findChild<QCheckBox*>("progressive"), nullptr);
            EXPECT_EQ(dialog->findChild<QCheckBox*>("compressed"), nullptr) << "JPEG has no compression switch";
            dialog->findChild<QComboBox*>("depth")->setCurrentIndex(1);
            dialog->findChild<QCheckBox*>("progressive")->setChecked(true);
            dialog->findChild<QDialogButtonBox*>()->button(c.button)->click();
        });
        ImageWriterSettings settings;
        EXPECT_EQ(RequestImageSettings("JPEG", OptionsOfWriter("jpeg"), settings), c.answer);
        EXPECT_TRUE(shown);
        EXPECT_EQ(settings.greyscale, c.greyAfter);
        EXPECT_EQ(settings.progressive, c.greyAfter);
    }
    ImageWriterSettings compressed;
    std::unique_ptr<QDialog> tiff(QtImageSettingsDialog::MakeDialog("TIFF", {true, false}, compressed));
    EXPECT_NE(tiff->findChild<QCheckBox*>("compressed"), nullptr);
    EXPECT_EQ(tiff->findChild<QCheckBox*>("progressive"), nullptr);
}

// The window manager puts its icon and buttons beside the title: the dialog is wide enough for both.
TEST(QtImageSettings, TheDialogIsWideEnoughForItsTitleAndTheTitleBarsButtons) {
    TestQtApp();
    for (const char* format : {"JPEG", "XBM", "TIFF"}) {
        ImageWriterSettings settings;
        std::unique_ptr<QDialog> dialog(QtImageSettingsDialog::MakeDialog(format, {true, true}, settings));
        const int title = QFontMetrics(dialog->font()).horizontalAdvance(dialog->windowTitle());
        EXPECT_GE(dialog->minimumWidth(), title + QtImageSettingsDialog::kTitleBarRoom) << format;
        EXPECT_GE(dialog->minimumWidth(), dialog->sizeHint().width()) << format;
    }
}
