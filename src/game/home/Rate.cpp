// Opens the store page through the platform's URL opener; when the platform cannot
// open it, a notice says so instead of the tap doing nothing.
#include "game/home/Rate.h"

#include "engine/scene.h"
#include "game/common/Notice.h"

namespace zel {

void Rate::OpenAppOnGooglePlay() {
    const Services& s = scene().services();
    if (!s.url || !s.url->Open(storeBaseUrl + s.appIdentifier)) Notice::Post(scene(), kCannotOpen);
}

}  // namespace zel
