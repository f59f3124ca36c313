#pragma once
// Publishes that created the online document but could not make it public or give it its
// licence. The document stays linked to its local copy as any new one; what is left to do is
// remembered per account, by online id, with the licence chosen, in unfinishedpublishes.xml of
// the user data folder:
//
//   <publishes><publish id="17" licensename="Public Domain" licenseurl="..." licenseimage="..."/></publishes>
//
// so that the next Publish of that same document finishes the job (after a restart too)
// instead of creating another online document.
#include <optional>
#include <string>
#include <string_view>

#include "common/requests/PublishCalls.h"

namespace tavo {

struct AddinState;

// PublishOnline, then remembers what is left when it did not get through, or forgets it when
// it did.
PublishOutcome PublishAndRemember(AddinState& state, std::string_view id, const PublishLicence& licence);

// The publish left unfinished for the online document `id`, when there is one.
std::optional<PublishLicence> UnfinishedPublish(AddinState& state, std::string_view id);

// Sends the calls of the publish left unfinished for `id`, as PublishAndRemember does; nullopt
// when none is.
std::optional<PublishOutcome> FinishUnfinishedPublish(AddinState& state, std::string_view id);

// What the user is told when a publish did not get through: `item` is "document" or
// "workbook", `place` the online service ("Tavo Writer").
std::string UnfinishedPublishText(PublishOutcome outcome, std::string_view item, std::string_view place);

// How a Publish of a document that is online already ends, in the add-in's words.
struct PublishEndTexts {
  std::string_view item;       // "document" or "workbook"
  std::string_view place;      // the online service ("Tavo Writer")
  std::string_view updated;    // the status after a save with no publish left to finish
  std::string_view published;  // the status after a save that finished the publish left
};

// The end of the Publish of the online document `id`, once its save is over. Saved: a publish
// of it left unfinished at its creation is finished now, over the document as just saved, and
// the user is told how it went. Not saved (the overwrite question answered No, or the save
// after its Yes failed): a publish left unfinished stays so, and the user is told that the
// document is still not published, since the Publish did not get as far as finishing it.
void EndPublishOfOnlineDocument(AddinState& state, std::string_view id, bool saved, const PublishEndTexts& texts);

}  // namespace tavo
