/*
 * Finds a mail helper, asks about a large attachment if wanted, runs the helper through
 * CScriptLauncher and turns its outcome into alerts. SendPDF looks for the folder and the helper
 * first, so a missing one is reported before any question about size. The PDF stays on disk when
 * the helper took it or the user must attach it by hand; the other ways out of SendPDF discard it.
 */
#include "CEmailLauncher.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <system_error>

#include "AlertIDs.h"
#include "AlertSink.h"
#include "CErr.h"
#include "CScriptLauncher.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr SInt16 kNoHelpersFolder = 7;
constexpr SInt16 kNoMailHelper = 8;
constexpr SInt16 kActionMail = 9;
constexpr SInt16 kSendAnyway = 1;
constexpr char kHandler[] = "sendMail";
constexpr char kDefaultHelper[] = "default";

void ComeForward(const SMailHandOver& how) {
    if (how.comeForward) how.comeForward();
}

void Discard(const fs::path& pdf) {
    std::error_code ec;
    fs::remove(pdf, ec);
}

// The answer is always false, so SendPDF can return it directly.
bool Fail(const fs::path& pdf, const SMailHandOver& how, SInt16 item) {
    ComeForward(how);
    const std::string text = ResourceStore::GetIndString(STRx_PublishErrors, item);
    CErr report(text.c_str(), -1);
    report.DisplayError();
    Discard(pdf);
    return false;
}

}  // namespace

fs::path CEmailLauncher::FindHelper(const fs::path& folder, const std::string& mailProgram) {
    std::string stem = mailProgram;
    if (stem.ends_with(".desktop")) stem.resize(stem.size() - 8);
    // Only a plain name can pick a file of the folder.
    if (!stem.empty() && stem != "." && stem != ".." && stem.find('/') == std::string::npos) {
        const fs::path own = folder / stem;
        // A named helper that fails this check does not end the search: "mailer.desktop" is cut to
        // "mailer", and if that file will not do, "default" is tried.
        if (CScriptLauncher::IsTrustedHelper(own)) return own;
    }
    const fs::path fallback = folder / kDefaultHelper;
    return CScriptLauncher::IsTrustedHelper(fallback) ? fallback : fs::path();
}

std::string CEmailLauncher::AttachmentBaseName(const std::string& utf8DocumentName) {
    // Composed, so an accented letter stays one letter.
    const QString name = QString::fromStdString(utf8DocumentName).normalized(QString::NormalizationForm_C);
    QString safe;
    // Going by code points keeps a letter outside the 16-bit range in one piece. "Q3:
    // Plan/Draft.pdf" becomes "Q3_ Plan_Draft.pdf" here and "Q3_ Plan_Draft" after the next step.
    for (const char32_t c : name.toUcs4()) {
        const bool kept = QChar::isLetterOrNumber(c) || c == U' ' || c == U'-' || c == U'_' || c == U'.';
        if (kept) {
            safe += QString::fromUcs4(&c, 1);
        } else if (!safe.endsWith(u'_')) {
            safe += u'_';
        }
    }
    // The suffix goes before the ends are trimmed, so the blank in "report .pdf" is at the end by
    // then and goes too.
    if (safe.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) safe.chop(4);
    // No hidden file, and nothing a command line could take for an option.
    while (!safe.isEmpty() && (safe.front() == u'.' || safe.front() == u'-' || safe.front() == u' ')) safe.remove(0, 1);
    while (!safe.isEmpty() && (safe.back() == u'.' || safe.back() == u' ')) safe.chop(1);
    return safe.toStdString();
}

std::string CEmailLauncher::SubjectOf(const std::string& utf8DocumentName) {
    std::string subject = utf8DocumentName;
    for (char& c : subject) {
        // Without the cast, the bytes of an accented UTF-8 letter could be negative where char is
        // signed, and would be blanked as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return subject;
}

bool CEmailLauncher::SendPDF(const fs::path& pdf, const SMailHandOver& how) {
    std::error_code ec;
    if (how.helpersFolder.empty() || !fs::is_directory(how.helpersFolder, ec)) return Fail(pdf, how, kNoHelpersFolder);
    const fs::path helper = FindHelper(how.helpersFolder, how.mailProgram);
    if (helper.empty()) return Fail(pdf, how, kNoMailHelper);

    if (how.warnLargeMail) {
        const auto size = fs::file_size(pdf, ec);
        // A limit of 1000 asks from 1,024,000 bytes on; a negative one counts as 0 and asks for
        // any size. When the size cannot be read, nothing is asked.
        if (!ec && size >= std::uintmax_t(std::max<SInt32>(how.sizeLimitKB, 0)) * 1024) {
            ComeForward(how);
            const std::string number = std::to_string(size);
            Str255 text;
            PString::Assign(text, number);
            ParamText(text, nullptr, nullptr, nullptr);
            if (CautionAlert(ALRT_LargeMail) != kSendAnyway) {
                Discard(pdf);
                return false;
            }
        }
    }

    long result = 0;
    int status = -1;
    std::string message;
    std::vector<std::string> parameters{pdf.string()};
    if (!how.subject.empty()) parameters.push_back(how.subject);
    // True also covers a helper still running when the wait ended, so the PDF must stay: the
    // helper may yet read it.
    if (CScriptLauncher::DoRunScript(helper, kHandler, parameters, &result, &status, &message)) return true;
    // DoRunScript answers false for any exit status but 0, so this case has to be picked out
    // before the failure report.
    if (status == CScriptLauncher::kAttachByHand) {
        ComeForward(how);
        Str255 text;
        PString::Assign(text, MacRoman::FromUtf8(pdf.string()));
        ParamText(text, nullptr, nullptr, nullptr);
        NoteAlert(ALRT_AttachByHand);
        return true;
    }
    ComeForward(how);
    // Kept in a variable that outlives DisplayError, because the report is given only a pointer to
    // its characters.
    const std::string roman = MacRoman::FromUtf8(message);
    CErr report(SInt32(result), (SInt32(STRx_PublishErrors) << 16) | kActionMail);
    if (!message.empty()) {
        report.mCMessage = roman.c_str();
    }
    report.DisplayError();
    Discard(pdf);
    return false;
}
