/*
 * Keeps the program's settings in one in-memory Store that every accessor reaches through store().
 * Getters return copies, and setters go through put, which stores a value and returns it.
 * load_rules fills the league's rules from a RulesRecord by calling those setters, in an order
 * that matters because JDOEAVG derives the vacancy handicap from rules already stored.
 * reset_settings puts back the initial values declared in Store.
 */
#include "league/settings.h"

#include <algorithm>
#include <utility>

#include "platform/core/run_state.h"
#include "platform/core/text.h"
#include "league/handicap.h"

namespace lr {
namespace {

// Typed as size_t so that std::min can compare it with words.size().
constexpr std::size_t kMaxCommandWords = 9;

// The values before start-up.
struct Store {
  std::string datapath, bkuppath, prtfile, leaguename;
  double prtport = 0;
  double maxlpp = 62;
  double scmark = 0, scpercent = 0, hcapmin = 0;
  double abpercent = 0, abpins = 0;
  // jdoehcap is normally derived when jdoeavg is set, but its own setter can replace it.
  double jdoeavg = 0, jdoehcap = 0;
  double teammaxp = 5, teamminp = 3;
  double estavg = 0, defavgm = 0, defavgf = 0;
  bool ispbqtok = false, isspqtok = false, issenior = false, isfivepin = false;
  Date dfltdate;
  bool as_dbefoun = false;
  std::vector<std::string> words;
  bool new_page = false;
};

// A local static is built on first use, so code running during static initialisation can already
// call the accessors.
Store& store() {
  static Store s;
  return s;
}

template <class T>
T put(T& slot, T v) {
  // v is moved from here, so the return must read slot and not v.
  slot = std::move(v);
  return slot;
}

// Only the first character is tested: a field with a leading blank counts as blank even when text
// follows.
bool blank_field(const std::string& f) { return f.empty() || f.front() == ' '; }

std::string trim(std::string s) {
  s = rtrim(s);
  // An all-blank string has no first character to find, and substr would throw on npos, so that
  // case returns an empty string.
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

std::string DATAPATH() { return store().datapath; }
std::string DATAPATH(std::string v) { return put(store().datapath, std::move(v)); }
std::string BKUPPATH() { return store().bkuppath; }
std::string BKUPPATH(std::string v) { return put(store().bkuppath, std::move(v)); }
double PRTPORT() { return store().prtport; }
double PRTPORT(double v) { return put(store().prtport, v); }
std::string PRTFILE() { return store().prtfile; }
std::string PRTFILE(std::string v) { return put(store().prtfile, std::move(v)); }
double MAXLPP() { return store().maxlpp; }
double MAXLPP(double v) { return put(store().maxlpp, v); }

std::string LEAGUENAME() { return store().leaguename; }
std::string LEAGUENAME(std::string v) { return put(store().leaguename, std::move(v)); }
double SCMARK() { return store().scmark; }
double SCMARK(double v) { return put(store().scmark, v); }
double SCPERCENT() { return store().scpercent; }
double SCPERCENT(double v) { return put(store().scpercent, v); }
double HCAPMIN() { return store().hcapmin; }
double HCAPMIN(double v) { return put(store().hcapmin, v); }
double ABPERCENT() { return store().abpercent; }
double ABPERCENT(double v) { return put(store().abpercent, v); }
double ABPINS() { return store().abpins; }
double ABPINS(double v) { return put(store().abpins, v); }
double JDOEAVG() { return store().jdoeavg; }
// The handicap is worked out once, from the rules stored at this moment. A later change of SCMARK,
// SCPERCENT, HCAPMIN or ISFIVEPIN does not refresh it, and a separate JDOEHCAP value must be set
// after this call or it is overwritten.
double JDOEAVG(double v) {
  put(store().jdoeavg, v);
  JDOEHCAP(CALC_HCP(v));
  return store().jdoeavg;
}
double JDOEHCAP() { return store().jdoehcap; }
double JDOEHCAP(double v) { return put(store().jdoehcap, v); }
double TEAMMAXP() { return store().teammaxp; }
double TEAMMAXP(double v) { return put(store().teammaxp, v); }
double TEAMMINP() { return store().teamminp; }
double TEAMMINP(double v) { return put(store().teamminp, v); }
double ESTAVG() { return store().estavg; }
double ESTAVG(double v) { return put(store().estavg, v); }
double DEFAVGM() { return store().defavgm; }
double DEFAVGM(double v) { return put(store().defavgm, v); }
double DEFAVGF() { return store().defavgf; }
double DEFAVGF(double v) { return put(store().defavgf, v); }
bool ISPBQTOK() { return store().ispbqtok; }
bool ISPBQTOK(bool v) { return put(store().ispbqtok, v); }
bool ISSPQTOK() { return store().isspqtok; }
bool ISSPQTOK(bool v) { return put(store().isspqtok, v); }
bool ISSENIOR() { return store().issenior; }
bool ISSENIOR(bool v) { return put(store().issenior, v); }
bool ISFIVEPIN() { return store().isfivepin; }
bool ISFIVEPIN(bool v) { return put(store().isfivepin, v); }

Date DFLTDATE() { return store().dfltdate; }
Date DFLTDATE(Date v) { return put(store().dfltdate, v); }
bool AS_DBEFOUN() { return store().as_dbefoun; }
bool AS_DBEFOUN(bool v) { return put(store().as_dbefoun, v); }

std::vector<std::string> PARMSET() { return store().words; }
// Replaces the earlier list instead of adding to it; an empty list clears it. PARMSET() hands out
// a copy, so passing its result back in cannot make assign read from the vector it is changing.
std::vector<std::string> PARMSET(const std::vector<std::string>& words) {
  const auto n = std::min(words.size(), kMaxCommandWords);
  store().words.assign(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n));
  return store().words;
}

bool new_page_flag() { return store().new_page; }
bool new_page_flag(bool v) { return put(store().new_page, v); }

// Drive "B:" with directory "\LEAGUE  " gives "B:\LEAGUE\". The directory loses its trailing
// blanks before the last character is tested, or the padding would hide a backslash already there.
// The blank tests above also ensure that p is not empty when back() is called.
std::string backup_path(const std::string& drive, const std::string& dir) {
  if (blank_field(drive)) return {};
  if (blank_field(dir)) return trim(drive);
  std::string p = drive + rtrim(dir);
  if (p.back() != '\\') p += '\\';
  return p;
}

// ISFIVEPIN is not part of the record and keeps its value. It sets the highest handicap that
// JDOEAVG may derive, so it has to be right before this is called.
void load_rules(const RulesRecord& r) {
  LEAGUENAME(r.LNAME);
  SCMARK(r.SCRMARK);
  // The record holds percent and the store a fraction: 80 becomes 0.8.
  SCPERCENT(r.SCRPERCENT / 100);
  ABPERCENT(r.MISPERCENT / 100);
  ABPINS(r.MISSPINS);
  ISPBQTOK(r.ALLOWPBQT);
  ISSPQTOK(r.ALLOWSPQT);
  ISSENIOR(r.SNRLEAGUE);
  TEAMMAXP(r.LMPERTEAM);
  TEAMMINP(r.MINPERTEAM);
  MAXLPP(r.PAGESIZE);
  HCAPMIN(r.MINHCAP);
  // Has to follow SCMARK, SCPERCENT and HCAPMIN, or the vacancy handicap would come from the
  // previous rules. With mark 200, 80 percent and minimum 0, a vacancy score of 140 gives 48.
  JDOEAVG(r.JDAVG);
  ESTAVG(r.ESTABAVG);
  DEFAVGM(r.DFLTAVGM);
  DEFAVGF(r.DFLTAVGF);
  PRTPORT(r.PRNPORT);
  BKUPPATH(backup_path(r.BKUPDRIVE, r.BKUPPATH));
}

// Assigns over the one Store object, so its address stays the same and the command words and the
// new-page flag are cleared with the rules.
void reset_settings() { store() = Store{}; }

namespace {
const RunStateEntry kSettingsEntry{"settings store", reset_settings};
}  // namespace

}  // namespace lr
