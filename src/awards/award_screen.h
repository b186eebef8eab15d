#pragma once
// The award screen that Add, Change, Delete and List share: the award with
// its member's particulars and the pins over average, and the entry fields
// of Add and Change.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "awards/award_record.h"
#include "platform/table/workarea.h"
#include "platform/ui/form.h"

namespace lr {

// The open area of that alias; an error when the table is not open.
WorkArea& open_area(std::string_view alias);

enum class AwardForm { Add, Change };

// Draws the award under the screen title, the member's particulars from the
// current BOWLER record. With a form the four entry fields' values are left
// to the form (only their labels are drawn).
void show_award(const AwardRecord& award, const WorkArea& bowler, std::optional<AwardForm> entry = {});

// Rows 10 and 17 again, from the average as it now stands.
void show_award_figures(const AwardRecord& award);

// The four entry fields of Add and Change, named as each screen names them
// (cAward ... on Add, AAWARD ... on Change), bound through `bind_field`,
// which is given the AWARDS field name. The handicap field's ADJHCAP reads
// the average through the average field's own binding.
void add_award_fields(FormBuilder& form, AwardForm mode,
                      const std::function<Binding(const std::string& field)>& bind_field);

// While it lives, moving the AWARDS area takes BOWLER to the award's member
// (ABNO is a record number).
class AwardMemberRelation {
 public:
  AwardMemberRelation();
  ~AwardMemberRelation();
  AwardMemberRelation(const AwardMemberRelation&) = delete;
  AwardMemberRelation& operator=(const AwardMemberRelation&) = delete;

 private:
  WorkArea& awards_;
};

}  // namespace lr
