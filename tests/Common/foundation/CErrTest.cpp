/*
 * Error reports are built from codes or ready texts, displayed, and compared with what a recording
 * sink received in place of a real alert. Texts come from resource files under the test data
 * folder, which the fixture selects before each test and drops afterwards. DisplayError looks up
 * message and action, falls back to default texts where needed and sends one stop alert, or none
 * for a silent report. The last test checks GetResString, the string lookup by packed number, on
 * its own.
 */
#include <gtest/gtest.h>

#include "AlertSink.h"
#include "CErr.h"
#include "CException.h"
#include "GetResString.h"
#include "ResourceStore.h"
#include "TextUtils.h"

namespace {

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceStore::SetRoot(CORVANE_TEST_DATA "/foundation/resources"); }
    void TearDown() override { ResourceStore::SetRoot(""); }

    RecordingAlertSink mAlerts;
};

struct Shown {
    ResIDT alert;
    std::string action, message, label, number;
};

// Expects exactly one stop alert and unpacks its four parameters in the order action, message,
// label, number. The checks do not end the function, so an empty sink needs its own return before
// front() is called.
Shown Only(const RecordingAlertSink& sink) {
    EXPECT_EQ(sink.mShown.size(), 1u);
    if (sink.mShown.empty()) return {};
    const AlertRequest& r = sink.mShown.front();
    EXPECT_EQ(r.kind, AlertKind::Stop);
    return {r.alertID, r.params[0], r.params[1], r.params[2], r.params[3]};
}

void ExpectShown(const Shown& actual, const Shown& expected, const char* name) {
    EXPECT_EQ(actual.alert, expected.alert) << name;
    EXPECT_EQ(actual.action, expected.action) << name;
    EXPECT_EQ(actual.message, expected.message) << name;
    EXPECT_EQ(actual.label, expected.label) << name;
    EXPECT_EQ(actual.number, expected.number) << name;
}

}  // namespace

TEST_F(ErrorReportTest, ShowsCodesWithTheirTextsOrTheDefaults) {
    struct Case {
        const char* name;
        SInt32 code;
        SInt32 action;
        Shown expected;
    };
    // A code with a positive upper half names a string list and an item: 0x01910001 is list 401,
    // item 1. Plain codes such as -108 name a resource of that number. When item 9 of list 401 is
    // not found, the whole code is shown in decimal: 401 * 65536 + 9 = 26279945. For the action, 0
    // asks for the default text and -1 for none, which also switches the alert from 401 to 400.
    const Case cases[] = {
        {"error text found", -108, 0, {401, "default action", "out of memory", "", ""}},
        {"no error text: label and number",
         -109,
         0,
         {401, "default action", "no text of its own", "Error number:", "-109"}},
        {"error 1 shows no number", 1, 0, {401, "default action", "no text of its own", "", ""}},
        {"string-list message and action",
         0x01910001,
         0x01910002,
         {401, "update the system", "system too old", "", ""}},
        {"no action text gives alert 400", -108, -1, {400, "", "out of memory", "", ""}},
        {"action resource", -108, 7, {401, "action seven", "out of memory", "", ""}},
        {"missing action falls back", -108, 8, {401, "default action", "out of memory", "", ""}},
        {"missing list item falls back",
         0x01910009,
         0,
         {401, "default action", "no text of its own", "Error number:", "26279945"}},
    };
    for (const Case& c : cases) {
        // Only() insists on a single alert, so those of the previous case must go first.
        mAlerts.mShown.clear();
        CErr(c.code, c.action).DisplayError();
        ExpectShown(Only(mAlerts), c.expected, c.name);
    }
}

TEST_F(ErrorReportTest, AlreadyReportedErrorsStaySilent) {
    CErr report(err_AlreadyReported, 0);
    // The constructor already marks the report silent from its code; DisplayError just obeys.
    EXPECT_TRUE(report.mSilent);
    report.DisplayError();
    EXPECT_TRUE(mAlerts.mShown.empty());
}

TEST_F(ErrorReportTest, ShowsReadyTextsAndCallsTheApplicationFirst) {
    std::vector<size_t> alertsBeforeEachCall;
    // The hook notes how many alerts exist when it runs. It gets 0 and then 1, so it ran before
    // each alert; called afterwards it would have noted 1 and 2.
    CErr::SetUserInteractionHook([&] { alertsBeforeEachCall.push_back(mAlerts.mShown.size()); });
    const unsigned char pascal[] = {5, 'r', 'e', 'a', 'd', 'y'};
    CErr(pascal, -1).DisplayError();
    CErr("c text", 0).DisplayError();
    // The hook is static and refers to locals of this test, so it must be removed before they go
    // out of scope.
    CErr::SetUserInteractionHook(nullptr);
    ASSERT_EQ(mAlerts.mShown.size(), 2u);
    EXPECT_EQ(mAlerts.mShown[0].params[1], "ready");
    EXPECT_EQ(mAlerts.mShown[0].alertID, 400);
    EXPECT_EQ(mAlerts.mShown[1].params[1], "c text");
    EXPECT_EQ(mAlerts.mShown[1].params[0], "default action");
    EXPECT_EQ(alertsBeforeEachCall, (std::vector<size_t>{0, 1}));
}

TEST_F(ErrorReportTest, ClassExceptionsShowTheirListItemOrErrorOne) {
    CException(0x01930003, 0).DisplayError();
    ExpectShown(Only(mAlerts), {401, "default action", "too new", "", ""}, "stream too new");
    mAlerts.mShown.clear();
    // List 403 has no item 4, and the report then looks like error 1: the default message without
    // label or number. A CErr with an unknown item would show its number instead.
    CException(0x01930004, 0).DisplayError();
    ExpectShown(Only(mAlerts), {401, "default action", "no text of its own", "", ""}, "missing item");
}

TEST_F(ErrorReportTest, ResourceStringsFollowTheNumberingRule) {
    Str255 out = {0};
    EXPECT_TRUE(GetResString(out, 0x01930002, kErrorTextType));
    EXPECT_EQ(PString::ToString(out), "zero");
    EXPECT_FALSE(GetResString(out, 0x01930009, kErrorTextType)) << "a missing item empties";
    EXPECT_EQ(out[0], 0);
    PString::Assign(out, "kept");
    // The result alone does not prove that a text was found. A list without the item gives false
    // and an empty string, while an absent resource gives true and leaves the buffer alone, so
    // callers should fill it beforehand.
    EXPECT_TRUE(GetResString(out, SInt32(0xFFFF0001), kErrorTextType)) << "upper half negative: resource 1";
    EXPECT_EQ(PString::ToString(out), "kept") << "a missing resource leaves the text as it was";
    // FF94 as a signed 16-bit number is -108. An upper half of zero names no list, so this finds
    // the same text as the plain code -108.
    EXPECT_TRUE(GetResString(out, SInt32(0x0000FF94), kErrorTextType)) << "lower half read as signed: -108";
    EXPECT_EQ(PString::ToString(out), "out of memory");
}
