// The image formats' own settings: asked for once, before the first page of
// an export; a cancel writes nothing and keeps what was confirmed before; the
// confirmed settings stay for later exports and dropped files; and they change
// what the writer makes (grey pixels, progressive scans).
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <deque>

#include "CExportGraphics.h"
#include "ExportNames.h"
#include "JPEGSizer.h"
#include "RenderTestSupport.h"
#include "TempFolder.h"

using namespace RenderTest;

namespace {

// Answers each settings dialog from a queue (cancel when it runs dry), remembering what it was shown.
class ScriptedSettingsDialog : public AImageSettingsDialog {
public:
    // Registers itself as the dialog and keeps the one it displaced, which the destructor puts
    // back, so nested ones must end in reverse order. mPrevious is declared last, so both
    // containers are ready before the object is registered.
    ScriptedSettingsDialog() : mPrevious(SetImageSettingsDialog(this)) {}
    ~ScriptedSettingsDialog() override { SetImageSettingsDialog(mPrevious); }

    OSErr RequestSettings(const std::string& inFormatName, const ImageWriterOptions& inOptions,
                          ImageWriterSettings& ioSettings) override {
        // Recorded before the answer overwrites ioSettings, so that shown holds what the dialog
        // opened with. On a cancel ioSettings is left as it came.
        mAsked.push_back({inFormatName, inOptions, ioSettings});
        if (mAnswers.empty()) return userCanceledErr;
        ioSettings = mAnswers.front();
        mAnswers.pop_front();
        return noErr;
    }

    struct Ask {
        std::string name;
        ImageWriterOptions options;
        ImageWriterSettings shown;
    };
    std::vector<Ask> mAsked;
    std::deque<ImageWriterSettings> mAnswers;

private:
    AImageSettingsDialog* mPrevious;
};

// A broad stroke in red, so that a colour image has pixels whose channels clearly differ and a
// grey one has none.
std::unique_ptr<CPenList> RedStrokePage() {
    auto page = SquarePage();
    AddLine(*page, 100, 900, 500, msg_RedPen, 20);
    return page;
}

// A pixel is grey when its red, green and blue are equal, and the first one that is not settles
// the answer. An image that cannot be read has no rows and so gives false.
bool HasColour(const std::filesystem::path& file) {
    const QImage image =
        QImageReader(QString::fromStdString(file.string())).read().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) return true;
        }
    return false;
}

// The reference points into the list held by graphics, so graphics must outlive it. An unknown
// name throws, which ends the test at once instead of letting it go on with a wrong format.
const ExporterData& FormatNamed(const CExportGraphics& graphics, const std::string& name) {
    for (const ExporterData& format : graphics.Formats())
        if (format.name == name) return format;
    throw std::runtime_error("no format " + name);
}

ImageWriterSettings Grey() {
    ImageWriterSettings settings;
    settings.greyscale = true;
    return settings;
}

}  // namespace

TEST(ExportSettings, TheFirstPageAsksAndConfirmedSettingsStayForLaterExportsAndDrops) {
    TempFolder folder;
    CExportGraphics graphics({"png", "jpeg"});
    const ExporterData& png = FormatNamed(graphics, "PNG");
    auto a = RedStrokePage(), b = RedStrokePage(), c = RedStrokePage();
    const std::vector<CPenList*> pages{a.get(), b.get(), c.get()};
    ScriptedSettingsDialog dialog;

    // The last argument of ExportPages, which asks for the settings dialog, is left out here, so
    // the dialog stays unused and the default settings give colour.
    ASSERT_TRUE(graphics.ExportPages(pages, png, folder / "Colour.png", nullptr, nullptr)) << "not asked: as it was";
    EXPECT_TRUE(dialog.mAsked.empty());
    EXPECT_TRUE(HasColour(folder / "1 Colour.png"));

    // One answer for three pages: a second question would find the queue empty, count as a cancel
    // and make the export fail.
    dialog.mAnswers.push_back(Grey());
    ASSERT_TRUE(graphics.ExportPages(pages, png, folder / "Grey.png", nullptr, nullptr, nullptr, true));
    ASSERT_EQ(dialog.mAsked.size(), 1u) << "only the first page asks";
    EXPECT_EQ(dialog.mAsked[0].name, "PNG");
    EXPECT_FALSE(dialog.mAsked[0].options.progressive);
    EXPECT_EQ(dialog.mAsked[0].shown, ImageWriterSettings()) << "nothing confirmed yet";
    for (const auto& file : CExportGraphics::PageFiles(folder / "Grey.png", 3))
        EXPECT_FALSE(HasColour(file)) << file << " every page takes the settings";

    // The queue is empty by now, so the dialog cancels and the export reports false.
    EXPECT_FALSE(graphics.ExportPages(pages, png, folder / "Cancelled.png", nullptr, nullptr, nullptr, true));
    ASSERT_EQ(dialog.mAsked.size(), 2u);
    EXPECT_EQ(dialog.mAsked[1].shown, Grey()) << "the dialog opens on what was confirmed";
    EXPECT_FALSE(std::filesystem::exists(folder / "1 Cancelled.png")) << "a cancel writes nothing";

    // Dropping a page asks nothing, yet it uses the settings kept in graphics for this writer. The
    // cancel in between must not have reset them.
    const std::filesystem::path dropped = graphics.WritePromisedFile(a.get(), folder.Path(), png);
    ASSERT_FALSE(dropped.empty());
    EXPECT_FALSE(HasColour(dropped)) << "a dropped file keeps the settings kept over the cancel";
    ASSERT_TRUE(graphics.ExportPages({a.get()}, png, folder / "Again.png", nullptr, nullptr));
    EXPECT_FALSE(HasColour(folder / "Again.png"));
    EXPECT_EQ(dialog.mAsked.size(), 2u) << "neither asked again";

    const ExporterData& pict = graphics.Formats()[0];
    // The dialog is asked for here, but its queue is empty, so a question would cancel the export;
    // success and an unchanged count both show that none was put.
    ASSERT_TRUE(graphics.ExportPages({a.get()}, pict, folder / "Picture", nullptr, nullptr, nullptr, true));
    EXPECT_EQ(dialog.mAsked.size(), 2u) << "the built-in formats have no settings dialog";
}

TEST(ExportSettings, JPEGSettingsGiveGreyAndProgressiveScans) {
    TempFolder folder;
    CExportGraphics graphics({"png", "jpeg"});
    const ExporterData& jpeg = FormatNamed(graphics, "JPEG");
    auto page = RedStrokePage();
    ScriptedSettingsDialog dialog;
    struct Case {
        bool greyscale, progressive;
    };
    // All four pairings are tried, so that neither setting can hide or switch the other.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        ImageWriterSettings settings;
        settings.greyscale = c.greyscale;
        settings.progressive = c.progressive;
        dialog.mAnswers.push_back(settings);
        const std::filesystem::path file = folder / "page.jpg";
        // Every round writes to the same path with no callback to ask about replacing. A one-page
        // export to the chosen name must therefore replace the file, where a many-page export
        // would refuse.
        ASSERT_TRUE(graphics.ExportPages({page.get()}, jpeg, file, nullptr, nullptr, nullptr, true));
        EXPECT_TRUE(dialog.mAsked.back().options.progressive) << "JPEG offers progressive scans";
        const QByteArray bytes = [&] {
            QFile in(QString::fromStdString(file.string()));
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        }();
        SCOPED_TRACE(testing::Message() << "grey " << c.greyscale << " progressive " << c.progressive);
        // The two bytes can be searched for in the whole file because within JPEG scan data an FF
        // byte is followed by a zero or a restart marker, so coded pixels cannot imitate a frame
        // marker.
        EXPECT_EQ(bytes.contains(QByteArray("\xFF\xC2", 2)), c.progressive) << "SOF2 marks a progressive frame";
        EXPECT_EQ(bytes.contains(QByteArray("\xFF\xC0", 2)), !c.progressive) << "SOF0 a baseline one";
        JPEGFrameInfo info;
        ASSERT_EQ(JPEGReadFrameInfo(bytes.constData(), (unsigned long)bytes.size(), info), 0);
        // Grey has to be real in the file: one component in the frame header, not three that
        // happen to be equal. The decoded pixels are then checked as well.
        EXPECT_EQ(info.components, c.greyscale ? 1u : 3u);
        EXPECT_EQ(HasColour(file), !c.greyscale);
    }
}
