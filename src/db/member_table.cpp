/*
 * Copies a member's figures by field name between the current record of a work area and a
 * MemberRecord, so each name used here has to exist in the layout from bowler_fields().
 */
#include "db/member_table.h"

#include "platform/core/text.h"

namespace lr {
MemberRecord read_member(const WorkArea& w) {
  MemberRecord m;
  m.BNO = w.num("BNO");
  // Trailing blanks are dropped, so an unfilled one-character field arrives as an empty string.
  m.BSEX = rtrim(w.str("BSEX"));
  m.BAVG = w.num("BAVG");
  m.BNGAMES = w.num("BNGAMES");
  m.BHCAP = w.num("BHCAP");
  m.BSTARTAVG = w.num("BSTARTAVG");
  m.BLYRHCAP = w.num("BLYRHCAP");
  m.BLUDATE = w.date("BLUDATE");
  m.BHIGAME = w.num("BHIGAME");
  m.BHIGAMEH = w.num("BHIGAMEH");
  m.BHISERIES = w.num("BHISERIES");
  m.BHISERIESH = w.num("BHISERIESH");
  m.BLOGAME = w.num("BLOGAME");
  m.BLOGAMEH = w.num("BLOGAMEH");
  m.BLOSERIES = w.num("BLOSERIES");
  m.BLOSERIESH = w.num("BLOSERIESH");
  return m;
}

// BNO is not used to find the record: the caller must still stand on the one it read, or the
// figures land in another member's record.
void write_member(WorkArea& w, const MemberRecord& m) {
  w.set_num("BAVG", m.BAVG);
  w.set_num("BNGAMES", m.BNGAMES);
  w.set_num("BHCAP", m.BHCAP);
  w.set_num("BSTARTAVG", m.BSTARTAVG);
  w.set_num("BLYRHCAP", m.BLYRHCAP);
  w.set_date("BLUDATE", m.BLUDATE);
  w.set_num("BHIGAME", m.BHIGAME);
  w.set_num("BHIGAMEH", m.BHIGAMEH);
  w.set_num("BHISERIES", m.BHISERIES);
  w.set_num("BHISERIESH", m.BHISERIESH);
  w.set_num("BLOGAME", m.BLOGAME);
  w.set_num("BLOGAMEH", m.BLOGAMEH);
  w.set_num("BLOSERIES", m.BLOSERIES);
  w.set_num("BLOSERIESH", m.BLOSERIESH);
}

}  // namespace lr
