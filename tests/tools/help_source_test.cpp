/*
 * Checks how help text sources become records and in what order the records of a whole folder
 * come. Most tests hand parse_help_source a short literal source and a file name, then compare the
 * records it returns or the message it throws. The folder tests go through read_help_folder, first
 * on a small tree written to a temporary directory, then on the help folder of the repository.
 * Order is tested as closely as content, because a screen's text answers for all fields of its
 * procedure.
 */
#include "helptext/help_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "support/session.h"

namespace lr {
namespace {

TEST(HelpSource, HeaderAndTextBecomeOneRecordPerName) {
  // The headers end at the first blank line and the text starts after it. The source mixes CR LF
  // and bare LF on purpose: both must come out as CR LF. The blanks before "Sex" and the blank
  // line in the middle belong to the text and stay.
  const auto entries = parse_help_source(
      "HELPPROC: -\nHELPRVAR: CBSEX BSEX\nHELPROW: 5\nHELPCOL: 10\nHELPWIDTH: 30\nHELPLINES: 4\n"
      "\n  Sex\r\n\nM or F.   \n\n\n",
      "sex.txt");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].var, "CBSEX");
  EXPECT_EQ(entries[1].var, "BSEX");
  for (const auto& e : entries) {
    EXPECT_EQ(e.proc, "-");
    EXPECT_EQ(e.row, 5);
    EXPECT_EQ(e.col, 10);
    EXPECT_EQ(e.width, 30);
    EXPECT_EQ(e.lines, 4);
    EXPECT_EQ(e.text, "  Sex\r\n\r\nM or F.") << "CR LF between lines, trailing blanks and lines dropped";
  }
}

TEST(HelpSource, SeveralProceduresAndNamesGiveOneRecordPerPair) {
  const auto entries = parse_help_source("HELPPROC: BOWLRPPR BOWLRPSR\nHELPRVAR: A B\n\nText\n", "x.txt");
  std::vector<std::string> keys;
  for (const auto& e : entries) {
    keys.push_back(e.proc + "/" + e.var);
    EXPECT_EQ(e.text, "Text");
  }
  // Procedures form the outer loop and names the inner one, each in the order written, so two of
  // each give four records with the same text.
  EXPECT_EQ(keys, (std::vector<std::string>{"BOWLRPPR/A", "BOWLRPPR/B", "BOWLRPSR/A", "BOWLRPSR/B"}));
}

// A HELPRVAR line with nothing after the colon still gives one record, whose name is "". An empty
// HELPPROC is refused instead, as the table of bad sources below shows.
TEST(HelpSource, EmptyVariableIsStoredBlank) {
  const auto entries = parse_help_source("HELPPROC: -\nHELPRVAR:\n\nText\n", "list.txt");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].var, "");
  EXPECT_EQ(entries[0].row, 6) << "defaults when the geometry is not given";
  EXPECT_EQ(entries[0].width, 54);
}

TEST(HelpSource, WindowIsAsHighAsTheTextUnlessGiven) {
  // The blank line between "one" and "three" counts, hence 3 lines. A HELPLINES header wins over
  // the count: one line of text with HELPLINES 8 gives 8.
  EXPECT_EQ(parse_help_source("HELPPROC: A\nHELPRVAR: -\n\none\n\nthree\n", "x")[0].lines, 3);
  EXPECT_EQ(parse_help_source("HELPPROC: A\nHELPRVAR: -\nHELPLINES: 8\n\none\n", "x")[0].lines, 8);
  std::string long_text;
  for (int i = 0; i < 40; ++i) long_text += "line\n";
  // Forty lines from row 4 are cut to a height of 19, and 4 + 19 is 23. The bad sources below
  // include row 15 with 9 lines, a sum of 24, which is refused because of the instruction line. A
  // height worked out from the text is therefore limited, while one given in the header is an
  // error.
  const auto e = parse_help_source("HELPPROC: A\nHELPRVAR: -\nHELPROW: 4\n\n" + long_text, "x")[0];
  EXPECT_EQ(e.lines, 19) << "a longer text scrolls in a window that fits";
}

TEST(HelpSource, BadSourcesAreRefusedWithFileAndLine) {
  const struct {
    const char* source;
    const char* says;
  } cases[] = {
      {"HELPRVAR: X\n\nText\n", "needs HELPPROC"},
      {"HELPPROC: bowlrule\nHELPRVAR: -\n\nText\n", ":1: HELPPROC"},
      {"HELPPROC: TOOLONGNAME1\nHELPRVAR: -\n\nText\n", ":1: HELPPROC"},
      {"HELPPROC: BOWLRPPR bowlrpsr\nHELPRVAR: -\n\nText\n", ":1: HELPPROC"},
      {"HELPPROC:\nHELPRVAR: -\n\nText\n", ":1: HELPPROC"},
      {"HELPPROC: A\nHELPRVAR: -\nHELPROW: x\n\nText\n", ":3: HELPROW"},
      {"HELPPROC: A\nHELPRVAR: -\nCOLOUR: 1\n\nText\n", "unknown header"},
      {"HELPPROC: A\nHELPRVAR: -\n", "blank line"},
      {"HELPPROC: A\nHELPRVAR: -\n\n\n", "empty"},
      {"HELPPROC: A\nHELPRVAR: -\nHELPROW: 15\nHELPLINES: 9\n\nText\n", "instruction line"},
      {"HELPPROC: A\nHELPRVAR: -\nHELPCOL: 30\nHELPWIDTH: 48\n\nText\n", "right edge"},
      {"HELPPROC: A\nHELPRVAR: -\nHELPWIDTH: 5\n\nToo wide\n", ":5: the line is wider"},
      {"HELPPROC: A\nHELPRVAR: -\n\nna\xefve\n", "ASCII"},
  };
  for (const auto& c : cases) {
    try {
      parse_help_source(c.source, "x.txt");
      // ADD_FAILURE notes the accepted source and lets the loop go on to the remaining cases; FAIL
      // would leave the test here.
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      // With a start position of 0, rfind can only match at the very beginning, so this demands
      // that the message starts with the file name.
      EXPECT_EQ(std::string(e.what()).rfind("x.txt:", 0), 0u) << e.what();
    }
  }
}

// Binary mode keeps the line ends exactly as the test wrote them on every host.
void write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

TEST(HelpSource, FolderIsReadFirstThenFieldsThenScreensThenGeneral) {
  // The files are written in an order unlike the expected one, and "general" sorts before
  // "screens" by name, so neither creation order nor plain folder sorting would pass. Inside
  // screens, a.txt must come before b.txt although it was written later. The .md file must add no
  // record.
  test::TempDir dir;
  write(dir.path() / "first" / "a.txt", "HELPPROC: BOWLRPPR\nHELPRVAR: -\n\nP\n");
  write(dir.path() / "general" / "a.txt", "HELPPROC: -\nHELPRVAR: NCHOICE\n\nG\n");
  write(dir.path() / "screens" / "b.txt", "HELPPROC: BOWLRULE\nHELPRVAR: -\n\nS2\n");
  write(dir.path() / "screens" / "a.txt", "HELPPROC: LANEROLL\nHELPRVAR: -\n\nS1\n");
  write(dir.path() / "fields" / "z.txt", "HELPPROC: -\nHELPRVAR: LNAME\n\nF\n");
  write(dir.path() / "fields" / "notes.md", "not a help text");
  const auto entries = read_help_folder(dir.path());
  std::vector<std::string> texts;
  for (const auto& e : entries) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"P", "F", "S1", "S2", "G"}));
}

// The texts in the repository: all parse, and every field text stands before
// the screen texts (a screen's text answers for all fields of its procedure);
// only the procedure texts of help/first come before the field texts.
TEST(HelpSource, RepositoryTextsParseAndKeepTheirOrder) {
  const std::filesystem::path help = std::filesystem::path(LR_SOURCE_DIR) / "help";
  const auto entries = read_help_folder(help);
  ASSERT_FALSE(entries.empty());
  // Counts records rather than files, since one file can give several. The first that many entries
  // of the folder's list must then be the ones from help/first.
  std::size_t first = 0;
  for (const auto& f : std::filesystem::directory_iterator(help / "first")) {
    std::ifstream in(f.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    first += parse_help_source(text, f.path().filename().string()).size();
  }
  for (std::size_t i = 0; i < first; ++i) {
    EXPECT_NE(entries[i].proc, "-") << "help/first holds procedure texts";
    EXPECT_EQ(entries[i].var, "-") << entries[i].proc;
  }
  std::set<std::string> procs, vars;
  bool seen_screen = false;
  for (std::size_t i = first; i < entries.size(); ++i) {
    const HelpEntry& e = entries[i];
    if (e.proc != "-") seen_screen = true;
    // Records for NCHOICE and for the blank name may follow the screen texts, so they are left out
    // of the order check.
    if (e.proc == "-" && e.var != "NCHOICE" && !e.var.empty()) {
      EXPECT_FALSE(seen_screen) << "field text " << e.var << " after a screen text";
    }
    procs.insert(e.proc);
    vars.insert(e.var);
  }
  // Both sets were filled only from the entries after help/first, so a procedure that has a text
  // there alone does not count as covered.
  for (const char* p : {"LANEROLL", "BOWLRULE", "BOWLMEMM", "BOWLMEMA", "BOWLMEMC", "BOWLMEMD",
                        "BOWLMEML", "BOWLMEMF", "BOWLTEMM", "BOWLTEMA", "BOWLTEMC", "BOWLTEMD",
                        "BOWLTEML", "BOWLTEMF"})
    EXPECT_TRUE(procs.count(p)) << p;
  for (const char* v : {"LNAME", "SCRPERCENT", "MISSPINS", "NPORT", "CBNAME", "BNAME", "CTEAMNAME",
                        "NBPOSITION", "NCHOICE", ""})
    EXPECT_TRUE(vars.count(v)) << v;
}

}  // namespace
}  // namespace lr
