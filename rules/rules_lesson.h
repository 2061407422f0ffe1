// rules_lesson.h - the teaching rule of the rules lesson, a pure model: update it with each
// answer, then ask it for the next example. One rule is taught at a time, its examples in
// order; a missed one comes back after a few others; a rule's goal is reached when enough of
// its last answers were right, and the lesson moves to the first rule whose goal is open.
#pragma once

#include <vector>

constexpr int kRulesRetryAfter = 3; // a missed example comes back after this many others

struct RuleState {
    int examples = 0;       // the rule's examples
    int next = 0;           // the next example in order
    std::vector<bool> last; // the last answers, oldest first, at most the goal's window
    bool reached = false;   // the goal was reached once (it stays reached)
};

// A missed example of the current rule, to be asked again.
struct RulesRetry {
    int example;
    int due; // examples in order still to come before it
};

struct RulesLesson {
    std::vector<RuleState> rules;
    int current = 0;                 // the rule taught now
    int goalRight = 8;               // right answers ...
    int goalWindow = 10;             // ... among this many last ones reach a rule's goal
    std::vector<RulesRetry> retries; // the current rule's missed examples, oldest first
    int lastExample = -1;            // the example asked last
};

// A lesson over rules with these numbers of examples, the first rule current.
RulesLesson MakeRulesLesson(const std::vector<int> &exampleCounts, int goalRight, int goalWindow);

// Notes an answer to an example of a rule. True when this answer reached the rule's goal for
// the first time; then the current rule moves on to the first rule whose goal is open.
bool UpdateRulesLesson(RulesLesson *lesson, int rule, int example, bool right);

// The example of the current rule to ask next: the oldest missed one once kRulesRetryAfter
// others have come in order since its miss, else the next in order (never the one just asked
// when the rule has others). -1 for a rule without examples.
int NextRulesExample(RulesLesson *lesson);

// Makes rule the current one, forgetting the retries of the rule before.
void ChooseRule(RulesLesson *lesson, int rule);

// The right answers among a rule's last ones.
int RightCount(const RuleState &state);

// The first rule whose goal is not reached; the number of rules when all are.
int FirstOpenRule(const RulesLesson &lesson);
