// qxcourse - the course file from its source and back.

#include "course_text.h"

using namespace qxtool;

namespace {

const char *const kUsage = R"(usage:
  qxcourse build course.txt -o COURSE.DAT   compile the course
  qxcourse dump COURSE.DAT -o course.txt    decompile (checks the file on the way)

Source ('#' starts a comment; text in UTF-8):
  intro "TEXT"              one line on how the course goes
  step NAME                 a step, in order, followed by
    title "TITLE"           its name on screen
    purpose "TEXT"          what it teaches
    run "COMMAND"           the command that starts it
    goal "WORDS" "RULE"     its goal in words and as a rule over the learner's record:
      reach PROGRAM NOUN UNIT...            a run of PROGRAM reached the last unit
      each PROGRAM NOUN R/W COUNT           COUNT units with R of their last W answers right
      learned PROGRAM COUNT                 COUNT items answered right three times running
      speed PROGRAM CPM ACC SECONDS RUNS [TEXT]   RUNS runs this fast and this accurate
      book PROGRAM MOST TEXT                TEXT practised, at most MOST characters in the book
)";

void run(std::vector<std::string> args) {
    const std::string command = args[0];
    args.erase(args.begin());
    const std::string out = take_option(args, "-o");
    if (args.size() != 1 || out.empty())
        fail("", 0, command + " needs one input and -o OUTPUT (see qxcourse --help)");
    if (command == "build")
        write_file(out, assemble_course(args[0], read_text(args[0])));
    else if (command == "dump")
        write_text(out, disassemble_course(args[0], read_file(args[0])));
    else
        fail("", 0, "unknown command '" + command + "' (see qxcourse --help)");
}

} // namespace

int main(int argc, char **argv) {
    return run_tool("qxcourse", kUsage, argc, argv,
                    [](const std::vector<std::string> &args) { run(args); });
}
