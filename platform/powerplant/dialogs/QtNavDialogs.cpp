/*
 * Runs the save, save-changes and open dialogs on Qt widgets. The first two only open their dialog
 * and return true; the answer comes later through the caller's callback, so whatever their
 * handlers need is captured by value. ChooseOneFile instead blocks until the user is done and
 * returns the path directly. Folders chosen in the file dialogs are noted with UFileDialogs, which
 * also supplies the starting folder and the registered file types.
 */
#include "QtNavDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

#include "EventPump.h"
#include "LWindow.h"
#include "UFileDialogs.h"

namespace {

// The window the dialog stands by: the one it is modal to, else the front window.
QWidget* ParentOf(const NavDialogRequest& inRequest) {
    // Either window can be missing; the dialog then has no parent.
    const LWindow* parent = inRequest.parent != nullptr ? inRequest.parent : LWindow::FetchFrontOwner();
    return parent != nullptr ? parent->GetWidget() : nullptr;
}

// "Corvane documents (*.tvfl)" for a registered type; empty for any other.
QString FilterOf(const NavFileType& inType) {
    // The extension comes first, then the other endings: description "JPEG", extension "jpg" and
    // other ending "jpeg" give "JPEG (*.jpg *.jpeg)". Without endings the pattern is "*", which
    // matches every file.
    std::string patterns;
    if (!inType.extension.empty()) patterns = "*." + inType.extension;
    for (const std::string& ending : inType.otherEndings) patterns += (patterns.empty() ? "*." : " *.") + ending;
    return QString::fromStdString(inType.description + " (" + (patterns.empty() ? "*" : patterns) + ")");
}

QString AllFiles() { return QObject::tr("All files (*)"); }

// Names the files of one registered type by the type's name: the desktop's type database knows them only
// once the program is installed, and calls them "unknown" before.
class TypeNamingIcons : public QFileIconProvider {
public:
    // Keeps a copy of the type, so the caller's may go away.
    explicit TypeNamingIcons(const NavFileType& inType) : mType(inType) {}

    QString type(const QFileInfo& inFile) const override {
        return inFile.isFile() && IsOfType(inFile) ? QString::fromStdString(mType.description)
                                                   : QFileIconProvider::type(inFile);
    }

private:
    bool IsOfType(const QFileInfo& inFile) const {
        // Only the last ending counts and it is lowered first, so "Photo.JPG" is compared as
        // "jpg"; the type's own endings are compared as they stand and match only in lower case.
        const std::string ending = inFile.suffix().toLower().toStdString();
        // An empty description, as in the blank type ChooseOneFile passes for an unknown file
        // type, leaves the naming to Qt.
        if (ending.empty() || mType.description.empty()) return false;
        return ending == mType.extension ||
               std::find(mType.otherEndings.begin(), mType.otherEndings.end(), ending) != mType.otherEndings.end();
    }

    NavFileType mType;
};

// Qt sizes the detail columns for short sample texts ("128.88 GB"), so longer sizes, type names and dates
// are cut: each column but the name's is made as wide as what it shows once the folder is read, and the
// dialog as wide as a long name and those columns need, within the screen.
void FitColumns(QFileDialog& inDialog) {
    // These are inner widgets of Qt's own dialog, found by class and, for the view, by Qt's object
    // name. If either isn't there, the columns keep their default widths.
    auto* view = inDialog.findChild<QTreeView*>("treeView");
    auto* model = inDialog.findChild<QFileSystemModel*>();
    if (view == nullptr || model == nullptr) return;
    // Runs for every folder that finishes loading, since each may show longer texts. The view is
    // the context object, so the connection ends with it.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [&inDialog, view] {
        const int nameWidth = view->fontMetrics().averageCharWidth() * 40;
        int width = nameWidth;
        // Starts at 1 because column 0, the name, gets a fixed width of about 40 average
        // characters instead.
        for (int column = 1; column < view->header()->count(); ++column) {
            view->resizeColumnToContents(column);
            width += view->header()->sectionSize(column);
        }
        view->header()->resizeSection(0, nameWidth);
        // Only the shortfall is added: columns of 620 in a viewport of 500 widen an 800 pixel
        // dialog to 920, or to the screen's width if that is less. The dialog is never made
        // narrower here.
        const int grow = width - view->viewport()->width();
        const QRect screen = inDialog.screen()->availableGeometry();
        if (grow > 0) inDialog.resize(std::min(inDialog.width() + grow, screen.width()), inDialog.height());
    });
}

}  // namespace

bool QtNavDialogs::StartPutFile(const NavDialogRequest& inRequest, NavPutFileDone inDone) {
    // False means that no dialog was started and inDone will not be called.
    if (QApplication::instance() == nullptr) return false;
    const std::string& title = inRequest.title.empty() ? inRequest.clientName : inRequest.title;
    auto* dialog = new QFileDialog(ParentOf(inRequest), QString::fromStdString(title));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // With a parent given, only that window is blocked; otherwise the whole program is.
    dialog->setWindowModality(inRequest.parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    const std::string& folder = inRequest.folder.empty() ? UFileDialogs::StartFolder() : inRequest.folder;
    dialog->setDirectory(QString::fromStdString(folder));
    NavFileType type;
    if (!inRequest.formats.empty()) {
        QStringList filters;
        for (const NavFileType& format : inRequest.formats) filters << FilterOf(format);
        dialog->setNameFilters(filters);
        // An index beyond the list falls back to the first format. The list isn't empty here, so 0
        // is valid.
        const size_t first = inRequest.formatIndex < inRequest.formats.size() ? inRequest.formatIndex : 0;
        dialog->selectNameFilter(filters[qsizetype(first)]);
        dialog->setDefaultSuffix(QString::fromStdString(inRequest.formats[first].extension));
        // Keeps the default suffix in step with the chosen filter, or a name typed without an
        // ending would get that of the earlier format. The filters and formats are parallel lists,
        // so the position in one picks the entry in the other; both are copied because the request
        // may be gone by the time the user changes the filter.
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                         [dialog, filters, formats = inRequest.formats](const QString& filter) {
                             const qsizetype i = filters.indexOf(filter);
                             if (i >= 0) dialog->setDefaultSuffix(QString::fromStdString(formats[size_t(i)].extension));
                         });
    } else if (UFileDialogs::FindFileType(inRequest.fileType, type)) {
        // A name typed without the ending gets it, so the desktop knows the file.
        dialog->setNameFilter(FilterOf(type));
        dialog->setDefaultSuffix(QString::fromStdString(type.extension));
    }
    dialog->selectFile(QString::fromStdString(inRequest.fileName));
    // The callback moves into the handler, as this function returns long before the dialog
    // finishes. The dialog can still be read here, since deletion on close is deferred to the
    // event loop.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(inDone)](int result) {
        UEventPump::RunGuarded([&] {
            NavReplyRecord reply;
            // A cancel passes on a reply with its default values and leaves the noted folder as it
            // was.
            if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
                done(kNavUserActionCancel, reply);
                return;
            }
            const QFileInfo chosen(dialog->selectedFiles().first());
            reply.folderPath = chosen.absolutePath().toStdString();
            UFileDialogs::NoteChosenFolder(reply.folderPath);
            reply.fileName = chosen.fileName().toStdU16String();
            // The dialog has already asked whether to replace an existing file.
            reply.replacing = chosen.exists();
            // The filters were added in the order of the request's formats, so the position is the
            // format's index. A filter that isn't found gives -1, which becomes 0.
            reply.formatIndex =
                size_t(std::max<qsizetype>(0, dialog->nameFilters().indexOf(dialog->selectedNameFilter())));
            done(kNavUserActionSaveAs, reply);
        });
    });
    dialog->open();
    return true;
}

bool QtNavDialogs::StartAskSaveChanges(const NavDialogRequest& inRequest, NavSaveChangesDone inDone) {
    if (QApplication::instance() == nullptr) return false;
    const QString name = QString::fromStdString(inRequest.fileName);
    const QString question = inRequest.saveChangesKind == kNavSaveChangesQuittingApplication
                                 ? QObject::tr("Do you want to save the changes to \"%1\" before quitting?").arg(name)
                                 : QObject::tr("Do you want to save the changes to \"%1\" before closing?").arg(name);
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(inRequest.clientName), question,
                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, ParentOf(inRequest));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(QObject::tr("Your changes will be lost if you don't save them."));
    // Return saves, so pressing it without reading loses no changes.
    box->setDefaultButton(QMessageBox::Save);
    box->setWindowModality(inRequest.parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, box, [box, done = std::move(inDone)](int) {
        UEventPump::RunGuarded([&] {
            // Anything but Save or Discard counts as a cancel, including a box closed with no
            // button clicked.
            switch (box->standardButton(box->clickedButton())) {
                case QMessageBox::Save:
                    done(kNavUserActionSaveChanges);
                    break;
                case QMessageBox::Discard:
                    done(kNavUserActionDontSaveChanges);
                    break;
                default:
                    done(kNavUserActionCancel);
            }
        });
    });
    box->open();
    return true;
}

bool QtNavDialogs::ChooseOneFile(OSType inFileType, std::string& outPath) {
    if (QApplication::instance() == nullptr) return false;
    NavFileType type;
    const bool known = UFileDialogs::FindFileType(inFileType, type);
    // Declared before the dialog so that it is destroyed after it; the dialog uses the provider
    // but doesn't own it.
    TypeNamingIcons icons(known ? type : NavFileType{});
    QFileDialog dialog(nullptr, QString::fromStdString(type.chooserTitle),
                       QString::fromStdString(UFileDialogs::StartFolder()));
    // FitColumns depends on this, as a native dialog has no Qt view or model to adjust.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The known type stands first and so is the filter in force at the start; ";;" separates
    // filters in Qt.
    dialog.setNameFilter(known ? FilterOf(type) + ";;" + AllFiles() : AllFiles());
    dialog.setIconProvider(&icons);
    FitColumns(dialog);
    // On a cancel outPath keeps its old value and no folder is noted.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QString path = dialog.selectedFiles().first();
    outPath = path.toStdString();
    UFileDialogs::NoteChosenFolder(QFileInfo(path).absolutePath().toStdString());
    return true;
}
