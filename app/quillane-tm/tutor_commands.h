#pragma once

// The move tutors on the command line: the tutors command, and the tutors' part of set, learners,
// can, teach and forget, which take TUTOR01.. as they take TM and HM names.

#include "app/quillane-tm/command_line.h"
#include "rom/learner_tables.h"
#include "rom/rom_image.h"
#include "rom/tutor_tables.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillane_tm {

bool IsTutorCommand(Command command);
std::optional<Command> TutorCommandNamed(std::string_view word);
// Parses "tutors ROM [--json] [--profile FILE]". Throws UsageError.
Invocation ParseTutorCommandLine(const std::vector<std::string>& args);
std::vector<std::string> TutorCommandUsages();
std::string TutorCommandHelp(Command command);
// Lists the tutors as TUTOR<nn><TAB><move number><TAB><name>; throws rom::RomError for a game
// without tutors, saying so.
void RunTutorCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                     std::ostream& out);

// Whether the text names a tutor (TUTOR01..TUTOR32, any case); the ROM says how many it has.
bool NamesTutor(std::string_view text);

// The tutor tables of an open ROM, or a RomError saying why there are none.
rom::TutorTables RequireTutors(const rom::RomImage& image);
// The tutor a label names in these tables; throws rom::RomError naming the range otherwise.
int ParseTutor(const rom::TutorTables& tutors, const std::string& text);

// set's work for a tutor: writes its move and prints its line. Throws rom::SaveError.
void SetTutorMove(rom::RomImage& image, const std::string& label, unsigned move,
                  const std::vector<std::string>& moveNames, std::ostream& out);

// "TUTOR05\t34\tBODY SLAM\n"
std::string TutorLine(int tutor, unsigned move, const std::vector<std::string>& moveNames);
std::string TutorJson(int tutor, unsigned move, const std::vector<std::string>& moveNames,
                      std::string_view labelKey);

// learners, teach and forget for a tutor; teach and forget return whether the ROM changed.
void TutorLearners(const rom::RomImage& image, const rom::LearnerTables& tables,
                   const std::string& label, bool json, const std::vector<std::string>& moveNames,
                   std::ostream& out);
bool TeachOrForgetTutor(rom::RomImage& image, const rom::LearnerTables& tables,
                        const Invocation& invocation, std::ostream& out);

} // namespace quillane_tm
