/*
 * Turns the command words and the environment into start-up options and a data directory, and
 * words the messages shown when that directory cannot be used. read_options keeps the /D text as
 * typed, find_data_path makes it or its fallbacks into a path with a proper ending, and
 * bad_data_path_lines shows that path again to the user. The functions that build messages return
 * lines and print nothing, so the caller decides where they appear.
 */
#include "shell/start_options.h"

#include "platform/core/text.h"
#include "shell/command_line.h"
#include "league/settings.h"

namespace lr {

namespace {

bool any_of(std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (ISPARM(w)) return true;
  return false;
}

}  // namespace

// Later tests override earlier ones: first the display, then the colour words, then the monochrome
// words. With both /C and /M the result is monochrome, in whichever order they were typed.
StartOptions read_options(bool colour_capable) {
  StartOptions o;
  o.five_pin = any_of({"/5", "/5PIN", "/FIVEPIN"});
  o.colour = colour_capable;
  if (any_of({"/C", "/COLOR", "/COLOUR", "/CGA"})) o.colour = true;
  if (any_of({"/M", "/MONO", "/BW", "/B&W", "/MDA"})) o.colour = false;
  o.logo = !any_of({"/NOLOGO", "/NL"});
  // The words are walked here because the path is joined to the switch: "/DB:" gives "B:" and
  // "/dC:\FALL89" gives "C:\FALL89". A bare "/D" leaves data_path unset, so find_data_path goes on
  // to BOWLDRV.
  for (const std::string& w : PARMSET()) {
    if (w.size() < 2 || w[0] != '/' || (w[1] != 'D' && w[1] != 'd')) continue;
    if (w.size() > 2) o.data_path = w.substr(2);
    break;  // only the first /D word counts, even a bare one
  }
  return o;
}

// BOWLDRV set to "c:\fall89" gives the path "C:\FALL89\", while given keeps the small letters. A
// /D path is not put in capitals: "/D/home/me/league" gives "/home/me/league\".
DataPath find_data_path(const StartOptions& o, const Dos& dos) {
  DataPath p;
  p.from_d = o.data_path.has_value();
  if (p.from_d) {
    p.given = p.path = *o.data_path;
  } else {
    p.given = dos.getenv("BOWLDRV").value_or("");
    p.path = ascii_upper(p.given);
    // An unset and an empty BOWLDRV are treated alike; given stays empty, which tells shown_path
    // that there is no typed text to show.
    if (p.path.empty()) p.path = dos.current_path();
  }
  // The test for empty comes first because back() must not be called on an empty string. "B:"
  // stays as it is, since a "\" would turn the drive's current directory into its root.
  if (p.path.empty() || (p.path.back() != ':' && p.path.back() != '\\')) p.path += '\\';
  return p;
}

namespace {

// The path as the message shows it: a host path as the user wrote it, a DOS
// path with the program's "\".
std::string shown_path(const DataPath& p) {
  // "/home/me/league" has neither "\" nor ":", so it is shown as given, without the "\" added to
  // path. "B:" or "\FALL89" counts as a DOS path, and so does an empty given.
  const bool host = !p.given.empty() && p.given.find_first_of("\\:") == std::string::npos;
  return host ? p.given : p.path;
}

}  // namespace

// from_d picks the text, so the advice matches the setting the user has to change. With
// /DC:\FALL89 the setting line ends in "-->LANEROLL /DC:\FALL89\<--"; the arrows make a stray
// blank at the end visible.
std::vector<std::string> bad_data_path_lines(const DataPath& p) {
  if (p.from_d)
    return {
        "The data path specified in the /D does not point to a valid drive or path",
        "",
        "        Current setting -->LANEROLL /D" + shown_path(p) + "<--",
        "",
        "Please correct your /D to ensure that it is specified correctly.",
        "",
        "For example:",
        "",
        "   If you store your data in drive B: in the root or \\ directory use:",
        "",
        "       LANEROLL /DB:\\         or   LANEROLL /DB:",
        "",
        "   If you store your data on drive C: in subdirectory FALL89 use:",
        "",
        "       LANEROLL /DC:\\FALL89   or   LANEROLL /D\\FALL89",
        "",
        "   If you store your data in /home/me/league on this computer use:",
        "",
        "       laneroll /D/home/me/league",
        "",
        "Press Enter to continue ...",
    };
  return {
      "The DOS SET variable BOWLDRV does not point to a valid drive or path",
      "",
      "        Current setting -->SET BOWLDRV=" + shown_path(p) + "<--",
      "",
      "Please correct your SET BOWLDRV=x: or SET BOWLDRV=x:\\path\\ to",
      "ensure that it is specified correctly.",
      "",
      "For example:",
      "",
      "   If you store your data in drive B: in the root or \\ directory use:",
      "",
      "       SET BOWLDRV=B:\\    or   SET BOWLDRV=B:",
      "",
      "   If you store your data on drive C: in subdirectory FALL89 use:",
      "",
      "       SET BOWLDRV=C:\\FALL89\\   or   SET BOWLDRV=\\FALL89\\",
      "",
      "   If you store your data in /home/me/league on this computer use:",
      "",
      "       export BOWLDRV=/home/me/league",
      "",
      "Press Enter to continue ...",
  };
}

std::vector<std::string> data_path_in_use_lines(const std::string& host_dir) {
  return {
      "Another copy of Laneroll is already working on the league's data in",
      "",
      "        " + host_dir,
      "",
      "Only one copy of Laneroll may work on a league's data at a time. Leave the",
      "other copy with Quit and \"Exit to DOS\" from its Main Menu, then start",
      "Laneroll again.",
      "",
      "Press Enter to continue ...",
  };
}

// The reason must fit after "is" and come without a full stop: file "x.dbf" and reason "read-only"
// give "X.DBF is read-only." The directory keeps its own spelling, since letter case can matter on
// the host.
std::vector<std::string> read_only_data_lines(const std::string& host_dir, const std::string& file,
                                              const std::string& reason) {
  return {
      "Laneroll cannot write to the league's data in",
      "",
      "        " + host_dir,
      "",
      (file.empty() ? std::string("The directory") : ascii_upper(file)) + " is " + reason + ".",
      "",
      "Laneroll keeps the league's tables there and changes them as you work.",
      "Make the directory and its tables writable, then start Laneroll again.",
      "",
      "Press Enter to continue ...",
  };
}

// Each group gets one line, so the length varies: names "A.DBF" and "a.dbf" give "A.DBF  and
// a.dbf", indented by eight blanks.
std::vector<std::string> case_twin_lines(const std::string& host_dir,
                                         const std::vector<std::vector<std::string>>& twins) {
  std::vector<std::string> lines{
      "Laneroll cannot tell which files hold the league's data in",
      "",
      "        " + host_dir,
      "",
      "These files have the same name but for letter case:",
      "",
  };
  for (const auto& group : twins) {
    std::string line = "        ";
    for (size_t i = 0; i < group.size(); ++i) line += (i ? "  and  " : "") + group[i];
    lines.push_back(line);
  }
  // The closing lines are added after the loop because they must follow however many groups there
  // were.
  for (const char* l : {"", "Keep the one that holds the league and move the other out of the directory",
                        "(or rename it), then start Laneroll again.", "", "Press Enter to continue ..."})
    lines.emplace_back(l);
  return lines;
}

}  // namespace lr
