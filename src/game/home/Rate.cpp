// Opens the store page through the platform's URL opener; the outcome is not examined.
#include "game/home/Rate.h"

#include "engine/scene.h"

namespace zel {

void Rate::OpenAppOnGooglePlay() {
    const Services& s = scene().services();
    if (s.url) s.url->Open(storeBaseUrl + s.appIdentifier);
}

}  // namespace zel
