// The process entry: binds the machine, runs the program and turns how it ended into a status.
#include "app/entry.h"

#include "game/main_program.h"
#include "machine/font.h"
#include "machine/services.h"

namespace {

struct Binding {
  explicit Binding(machine::Machine& machine) { machine::BindMachine(&machine); }
  ~Binding() { machine::BindMachine(nullptr); }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;
};

}  // namespace

int RunEntry(machine::Machine& machine, FatalReport report, void* context) {
  Binding binding(machine);
  try {
    try {
      RunProgram();
    } catch (const machine::CloseRequested&) {
      ExitSequence();
    }
  } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const FatalError& error) {
    // A failure is not a success: the report is the machine's, the status says it failed.
    report('\n' + machine::SjisToUtf8(error.message) + '\n' + error.location + '\n', context);
    return 1;
  }
}
