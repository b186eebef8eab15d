#pragma once
// The settings store: every value the whole program reads while it runs.
// Each setting has one accessor named after it. Without an argument it returns
// the value; with one it stores that value (even an empty one) and returns the
// value just stored. JDOEAVG(x) also sets JDOEHCAP to CALC_HCP(x). The
// colours are the screen kit's (kit/colours.h).
//
// Nothing here is saved to disk: the rules editor writes the RULES record, and
// start-up loads it into the store with load_rules().

#include <string>
#include <vector>

#include "platform/core/date.h"

namespace lr {

// --- paths and printing ----------------------------------------------------------
std::string DATAPATH();               // data directory, ending in "\" or ":"
std::string DATAPATH(std::string v);
std::string BKUPPATH();               // backup location, empty when none is set
std::string BKUPPATH(std::string v);
double PRTPORT();                     // 0-2 LPT1-3, 3-4 COM1-2, 5 the print file
double PRTPORT(double v);
std::string PRTFILE();
std::string PRTFILE(std::string v);
double MAXLPP();                      // lines that fit on a printed page
double MAXLPP(double v);

// --- the league's rules ----------------------------------------------------------
std::string LEAGUENAME();
std::string LEAGUENAME(std::string v);
double SCMARK();                      // scratch figure of the handicap
double SCMARK(double v);
double SCPERCENT();                   // handicap allowance as a fraction
double SCPERCENT(double v);
double HCAPMIN();
double HCAPMIN(double v);
double ABPERCENT();                   // absentee score as a fraction of the average
double ABPERCENT(double v);
double ABPINS();
double ABPINS(double v);
double JDOEAVG();                     // vacancy score
double JDOEAVG(double v);             // also sets JDOEHCAP
double JDOEHCAP();
double JDOEHCAP(double v);
double TEAMMAXP();
double TEAMMAXP(double v);
double TEAMMINP();
double TEAMMINP(double v);
double ESTAVG();
double ESTAVG(double v);
double DEFAVGM();
double DEFAVGM(double v);
double DEFAVGF();
double DEFAVGF(double v);
bool ISPBQTOK();
bool ISPBQTOK(bool v);
bool ISSPQTOK();
bool ISSPQTOK(bool v);
bool ISSENIOR();
bool ISSENIOR(bool v);
bool ISFIVEPIN();
bool ISFIVEPIN(bool v);

// --- shared between screens -------------------------------------------------------
Date DFLTDATE();                      // offered by the next date prompt
Date DFLTDATE(Date v);
bool AS_DBEFOUN();                    // outcome of the last pick-from-list screen
bool AS_DBEFOUN(bool v);

// The command-line words, at most nine: PARMSET(words) keeps the first nine
// and returns what it kept; PARMSET() returns the kept list.
std::vector<std::string> PARMSET();
std::vector<std::string> PARMSET(const std::vector<std::string>& words);

// The new-page flag behind SET_TOP: true while the paper stands at the top of
// a page for the current reports-menu choice. The raw flag only; SET_TOP
// itself (with its paper prompt) belongs to the printing frame.
bool new_page_flag();
bool new_page_flag(bool v);

// --- loading from the rules record ----------------------------------------------

// The one RULES record, field by field as the table holds it (text fields
// blank-padded, percentages as percent).
struct RulesRecord {
  std::string LNAME;
  double JDAVG = 0;
  double SCRMARK = 0;
  double SCRPERCENT = 0;
  double MISPERCENT = 0;
  double LMPERTEAM = 0;
  std::string BKUPDRIVE;
  std::string BKUPPATH;
  double MINPERTEAM = 0;
  double MISSPINS = 0;
  bool ALLOWPBQT = false;
  bool ALLOWSPQT = false;
  bool SNRLEAGUE = false;
  double PAGESIZE = 0;
  double MINHCAP = 0;
  double PRNPORT = 0;
  double ESTABAVG = 0;
  double DFLTAVGM = 0;
  double DFLTAVGF = 0;
};

// Loads the rules into the store in the order that lets JDOEAVG see the
// scratch figure, allowance and minimum it needs. Directing the printer
// output to the loaded port is the caller's part.
void load_rules(const RulesRecord& r);

// The backup location from the rules' drive and directory fields. A field
// counts as blank when its first character is a blank (or it is empty):
// no drive gives "", a drive alone gives the trimmed drive ("B:"), both give
// drive + directory + "\" unless the directory already ends in "\".
std::string backup_path(const std::string& drive, const std::string& dir);

// Every setting back to its value before start-up (for tests).
void reset_settings();

}  // namespace lr
