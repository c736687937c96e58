// import_via_pipeline: a large customer list read by the pipeline program.
// Find the program, let the user pick the list, run the program on it; each
// step only when the one before succeeded, nothing kept between calls.
#include "../main/commands.hpp"

#include <string>

#include "../process/pipeline_locate.hpp"
#include "../process/pipeline_pick.hpp"
#include "../process/pipeline_run.hpp"
#include "../shell/program_file.hpp"
#include "../text/utf8.hpp"

namespace zelvo::commands {

Reply import_via_pipeline(const Json&, const TaskEnv& env) {
  // Before any dialog: without the program, picking a file would be in vain.
  const auto program = first_passing(pipeline_candidates(env.app.resource_dir, shell::running_program_file()));
  if (!program) return Reply::fail(std::string(kPipelineNotFound));
  if (!env.app.dialogs) return Reply::fail("the dialog facility is not installed");

  const shell::PickedFile picked =
      env.runtime->run_blocking([dialogs = env.app.dialogs] { return pick_import_file(*dialogs); });
  switch (picked.kind) {
    case shell::PickedFile::Kind::cancelled: return Reply::ok(nullptr);
    case shell::PickedFile::Kind::not_a_path:
      // The page gets text, as the save commands give it.
      return Reply::fail("Unerwarteter Pfadtyp: " + text::to_valid_utf8(picked.text));
    case shell::PickedFile::Kind::path: break;
  }
  // The whole run, however long, holds a blocking thread, never a worker.
  return env.runtime->run_blocking([&] { return run_pipeline(*program, picked.text); });
}

}  // namespace zelvo::commands
