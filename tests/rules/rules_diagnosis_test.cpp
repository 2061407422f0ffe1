// rules_diagnosis_test.cpp - the diagnosis of wrong codes, over the examples of the default
// pack's RULES.DAT: a character, the keys typed, the mistake and the message.

#include "rules_diagnosis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

const qxrules::RulesFile &PackRules() {
    static const qxrules::RulesFile file = [] {
        std::ifstream in(QX_PACKAGE_DIR "/RULES.DAT", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        qxrules::RulesFile parsed;
        std::string error;
        EXPECT_TRUE(qxrules::ParseRules(text, &parsed, &error)) << error;
        return parsed;
    }();
    return file;
}

// The example of ch under the rule id.
const qxrules::Example *Find(const char *id, const char *ch) {
    for (const qxrules::Rule &rule : PackRules().rules)
        if (rule.id == id)
            for (const qxrules::Example &example : rule.examples)
                if (example.ch == ch)
                    return &example;
    return nullptr;
}

std::string RootName(char key) {
    static const std::string names = "日月金木水火土竹戈十大中一弓人心手口尸廿山女田難卜重";
    return key >= 'A' && key <= 'Z' ? names.substr(static_cast<size_t>(key - 'A') * 2, 2) : "";
}

TEST(RulesDiagnosis, NamesTheRuleAWrongCodeBroke) {
    const struct {
        const char *rule;
        const char *ch;
        const char *typed;
        RulesMistake kind;
        const char *message;
    } cases[] = {
        {"headbody", "埂", "GMLK", RulesMistake::none, ""},
        {"headbody", "埂", "gmlk", RulesMistake::none, ""},
        {"headbody", "碗", "MRJNIU", RulesMistake::tooLong,
         "打了 6 碼：一個字最多只取五碼。正確是 MRJNU"},
        {"headbody", "頡", "GRMBUC", RulesMistake::tooLong,
         "打了 6 碼：一個字最多只取五碼。正確是 GRMBC"},
        {"headbody", "語", "YMMRM", RulesMistake::headWhole,
         "字首「言」只取首尾兩碼 YR，不是全部的 YMMR。正確是 YRMMR"},
        {"headbody", "訴", "YMMRH", RulesMistake::headWhole,
         "字首「言」只取首尾兩碼 YR，不是全部的 YMMR。正確是 YRHMY"},
        {"headbody", "埂", "MLKG", RulesMistake::bodyFirst,
         "先打了字身：要先取字首「土」（G），再取字身。正確是 GMLK"},
        {"order", "明", "BA", RulesMistake::bodyFirst,
         "先打了字身：要先取字首「日」（A），再取字身。正確是 AB"},
        {"enclosure", "夠", "NIPR", RulesMistake::enclosure,
         "「多」的外框包住的筆畫，碼取不完時要省去，只取外框。正確是 NNPR"},
        {"enclosure", "靈", "MYRRO", RulesMistake::enclosure,
         "「雨」的外框包住的筆畫，碼取不完時要省去，只取外框。正確是 MBRRO"},
        {"headbody", "江", "EN", RulesMistake::shape,
         "「工」在這裡是一（M）的輔助字形，不是弓（N）。正確是 EM"},
        {"aux", "友", "KN", RulesMistake::shape,
         "「又」在這裡是水（E）的輔助字形，不是弓（N）。正確是 KE"},
        {"headbody", "叭", "RHO", RulesMistake::other, "正確是 RC：看下面每個部分取的碼"},
        {"exception", "兒", "HHHU", RulesMistake::exception,
         "例外字：有個形狀拆不成字根，要打「難」（X）。正確是 HXHU"},
        {"exception", "東", "DJ", RulesMistake::exception,
         "例外字：木、火、大、心、戈與別的筆畫重疊，要先取它們。正確是 DW"},
        {"exception", "麻", "IDM", RulesMistake::exception,
         "例外字：這個字的碼照另一種寫法來拆。正確是 IDD"},
        {"order", "明", "AA", RulesMistake::other, "正確是 AB：看下面每個部分取的碼"},
    };
    for (const auto &c : cases) {
        const qxrules::Example *example = Find(c.rule, c.ch);
        ASSERT_NE(example, nullptr) << c.ch;
        const RulesDiagnosis d = Diagnose(*example, example->code, c.typed, RootName);
        EXPECT_EQ(d.kind, c.kind) << c.ch << " " << c.typed;
        EXPECT_EQ(d.message, c.message) << c.ch << " " << c.typed;
    }
}

TEST(RulesDiagnosis, AQuickCodeIsHeldAgainstTheQuickCode) {
    const qxrules::Example *example = Find("quick", "語");
    ASSERT_NE(example, nullptr);
    EXPECT_EQ(Diagnose(*example, "YR", "yr", RootName).kind, RulesMistake::none);
    const RulesDiagnosis full = Diagnose(*example, "YR", "YRMMR", RootName);
    EXPECT_EQ(full.kind, RulesMistake::other);
    EXPECT_EQ(full.message, "這是完整的倉頡碼；速成只打第一碼和最後一碼 YR");
    // The structure of the full code says nothing about a quick one.
    EXPECT_EQ(Diagnose(*example, "YR", "YMMR", RootName).kind, RulesMistake::other);
}

TEST(RulesDiagnosis, WithoutRootNamesTheKeysAlone) {
    const qxrules::Example *example = Find("aux", "友");
    ASSERT_NE(example, nullptr);
    EXPECT_EQ(Diagnose(*example, example->code, "KN", nullptr).message,
              "「又」在這裡是E的輔助字形，不是N。正確是 KE");
}

} // namespace
