// rules_window_test.cpp - the rules lesson's window in the headless backend on a copy of the
// default pack: its screens read whole, its start-up refuses a bad section naming the key, and
// input-method text types nothing.

#include "support/layout_check.h"
#include "support/lesson_pack.h"

#include "rules.h"
#include "rules_config.h"
#include "rules_lesson.h"
#include "rules_run.h"

#include "qxshare.h"
#include "qxwin_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

DWORD clockOffset = 0; // how far a test has moved the clock on

} // namespace

// The test clock: the real boot-time count plus the offset a test has moved it on by, so that a
// run answered in a few milliseconds still takes a learner's time.
extern "C" DWORD WINAPI GetTickCount(void) {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto ms = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                    static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(ms) + clockOffset;
}

namespace {

using Keys = qxsupport::SectionKeys;

// The default pack's [RULES], in the order the lesson reads it.
Keys DefaultKeys() {
    return {{"HLPfile", ""},        {"MainFile", "RULES.DRW"}, {"RulesFile", "RULES.DAT"},
            {"TitlePos", "40,56"},  {"PagePos", "48,82"},      {"WorkedPos", "48,236"},
            {"CharPos", "48,84"},   {"TypedPos", "48,196"},    {"PartsPos", "48,262"},
            {"CountPos", "300,96"}, {"MsgPos", "100,401"},     {"CharFace", "標楷體"},
            {"CharSize", "96"},     {"GlyphScale", "2"},       {"MsgSize", "16"},
            {"Characters", "10"},   {"GoalRight", "8"},        {"GoalWindow", "10"}};
}

// The roots' names, as [KEYS] gives them, for the diagnosis.
const std::string kRootNames = "[KEYS]\r\nGroups=1\r\nGroup1=all,1-26\r\n"
                               "RootNames=日月金木水火土竹戈十大中一弓人心手口尸廿山女田難卜重\r\n";

class RulesWindow : public ::testing::Test {
  protected:
    RulesWindow() : pack_("qxrules", "RULES", true) {
        pack_.WriteIni(DefaultKeys(), kRootNames);
        QxTestReset();
        QxTestClearLog();
        EXPECT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
        static const BOOL registered = RegisterRulesClass(nullptr);
        EXPECT_TRUE(registered);
    }
    ~RulesWindow() override {
        QxTestReset();
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    }
    HWND Open() {
        window_ = CreateRulesWindow(SW_SHOWNORMAL);
        Idle();
        return window_;
    }
    void Idle() { quit_ = QxTestRunUntilIdle(&quitCode_); }
    void Key(UINT vk) {
        QxTestKeyPress(vk);
        Idle();
    }
    // The keys typed, a learner's second and a half after the character came.
    void Type(const std::string &keys) {
        clockOffset += 1500;
        for (const char k : keys)
            Key(static_cast<UINT>(k));
    }
    // The rule's index by its id.
    static int RuleOf(const char *id) {
        const auto &rules = RulesCurrentConfig().rules.rules;
        for (size_t r = 0; r < rules.size(); ++r)
            if (rules[r].id == id)
                return static_cast<int>(r);
        return -1;
    }
    // From the page of the current rule to the page of rule `to`.
    void TurnTo(int to) {
        while (RulesCurrentRun().rule != to)
            Key(VK_RIGHT);
    }
    const qxrules::Example &Asked() const {
        const RulesRun &run = RulesCurrentRun();
        return RulesCurrentConfig()
            .rules.rules[static_cast<size_t>(run.rule)]
            .examples[static_cast<size_t>(run.example)];
    }

    qxsupport::LessonPack pack_;
    HWND window_ = nullptr;
    BOOL quit_ = FALSE;
    int quitCode_ = -1;
};

// Every rule's page, a right answer and each kind of wrong one, and the run's end: inside the
// window and its sheet, no text over another. With QX_SCREENSHOTS=DIR each diagnosis is written
// there as rules_diagnosis_<keys>.png.
TEST_F(RulesWindow, EveryScreenReadsWholeWithNoTextCutOrOverAnother) {
    QxTestLayoutLog(TRUE);
    ASSERT_NE(Open(), nullptr);
    const auto check = [&](const std::string &screen) {
        Idle();
        const std::vector<std::string> faults = qxsupport::LayoutFaults(window_, 640, 442);
        EXPECT_TRUE(faults.empty()) << screen << ":" << qxsupport::JoinFaults(faults);
    };
    const int rules = static_cast<int>(RulesCurrentConfig().rules.rules.size());
    for (int r = 0; r < rules; ++r) {
        TurnTo(r);
        check("the page of rule " + RulesCurrentConfig().rules.rules[static_cast<size_t>(r)].id);
    }
    // Each wrong answer a kind of its own, on an example of the rule that shows it.
    const struct {
        const char *rule;
        const char *ch; // answered right until it is asked
        const char *typed;
        RulesMistake kind;
    } answers[] = {
        {"headbody", "茅", "TNIHTN", RulesMistake::tooLong},
        {"headbody", "訴", "YMMRH", RulesMistake::headWhole},
        {"headbody", "埂", "MLKG", RulesMistake::bodyFirst},
        {"enclosure", "夠", "NIPR", RulesMistake::enclosure},
        {"aux", "采", "HD", RulesMistake::shape},
        {"exception", "兒", "HHHU", RulesMistake::exception},
        {"order", "明", "AA", RulesMistake::other},
    };
    for (const auto &a : answers) {
        TurnTo(RuleOf(a.rule));
        Key(VK_RETURN);
        for (int i = 0; i < 20 && Asked().ch != a.ch; ++i) {
            Type(Asked().code);
            Key(VK_RETURN);
            check(std::string("a right answer of ") + a.rule);
            Key(VK_RETURN);
        }
        ASSERT_EQ(Asked().ch, a.ch);
        Type(a.typed);
        check(std::string("the keys typed for ") + a.rule);
        Key(VK_RETURN);
        ASSERT_EQ(RulesCurrentRun().state, RulesState::answered);
        EXPECT_EQ(RulesCurrentRun().diagnosis.kind, a.kind) << a.typed;
        check(std::string("the diagnosis of ") + a.typed);
        if (const char *dir = std::getenv("QX_SCREENSHOTS"))
            QxTestScreenshot(window_,
                             (std::string(dir) + "/rules_diagnosis_" + a.typed + ".png").c_str());
        Key(VK_F5);
        ASSERT_EQ(RulesCurrentRun().state, RulesState::finished);
        check(std::string("the end of a run of ") + a.rule);
        Key(VK_RETURN); // back to a page
    }
    // A whole run answered wrong: its end lists as many characters as its sheet holds.
    TurnTo(RuleOf("connected"));
    Key(VK_RETURN);
    for (int i = 0; i < 10; ++i) {
        Type("QQQQQ");
        Key(VK_RETURN);
        Key(VK_RETURN);
    }
    ASSERT_EQ(RulesCurrentRun().state, RulesState::finished);
    check("the end of a run of ten wrong answers");
    QxTestLayoutLog(FALSE);
}

TEST_F(RulesWindow, TheRunEndsAtItsLengthOrWhenTheGoalIsReached) {
    Keys keys = DefaultKeys();
    qxsupport::SetSectionKey(keys, "GoalRight", "3");
    qxsupport::SetSectionKey(keys, "GoalWindow", "4");
    pack_.WriteIni(keys, kRootNames);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(RulesCurrentRun().state, RulesState::page);
    Key(VK_RETURN);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(RulesCurrentRun().state, RulesState::asking);
        Type(Asked().code);
        Key(VK_BACK); // one taken back and typed again
        Type(Asked().code.substr(Asked().code.size() - 1));
        Key(VK_RETURN);
        EXPECT_EQ(RulesCurrentRun().diagnosis.kind, RulesMistake::none);
        Key(VK_RETURN);
    }
    EXPECT_EQ(RulesCurrentRun().state, RulesState::finished);
    EXPECT_TRUE(RulesCurrentRun().goalReached);
    EXPECT_EQ(RulesCurrentLesson().current, 1); // the next rule is taught
    Key(VK_RETURN);
    EXPECT_EQ(RulesCurrentRun().rule, 1);
    Key(VK_F4);
    EXPECT_TRUE(quit_);
    // The record holds the run; a new start replays it and opens on the second rule.
    EXPECT_NE(pack_.History().find("\trules\torder\t"), std::string::npos) << pack_.History();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(RulesCurrentRun().rule, 1);
    EXPECT_TRUE(RulesCurrentLesson().rules[0].reached);
}

TEST_F(RulesWindow, InputMethodTextTypesNothingAndSaysSo) {
    ASSERT_NE(Open(), nullptr);
    Key(VK_RETURN);
    QxTestImeCommitBig5("\xA9\xFA"); // 明, from an input method left on
    Idle();
    EXPECT_TRUE(RulesCurrentRun().typed.empty());
    EXPECT_TRUE(RulesCurrentRun().inputMethod);
    Key('A');
    EXPECT_EQ(RulesCurrentRun().typed, "A");
    EXPECT_FALSE(RulesCurrentRun().inputMethod);
}

TEST_F(RulesWindow, ABadSectionNamesItsKeyAndTheLessonDoesNotStart) {
    const struct {
        const char *key;
        const char *value;
    } cases[] = {
        {"MainFile", "NONE.DRW"}, {"RulesFile", "QXTUT.INI"}, {"RulesFile", "NONE.DAT"},
        {"PartsPos", "12"},       {"GoalRight", "11"},        {"Characters", "0"},
    };
    for (const auto &c : cases) {
        Keys keys = DefaultKeys();
        qxsupport::SetSectionKey(keys, c.key, c.value);
        pack_.WriteIni(keys, kRootNames);
        pack_.ClearMessageBoxes();
        EXPECT_EQ(Open(), nullptr) << c.key;
        EXPECT_NE(pack_.MessageBoxes().find(reinterpret_cast<const char *>(u8"[RULES] 的 ") +
                                            std::string(c.key)),
                  std::string::npos)
            << pack_.MessageBoxes();
    }
}

} // namespace
