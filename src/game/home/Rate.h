// The rating control's handler: opens this app's page in the app store.
#pragma once

#include <string>

#include "engine/Language.h"
#include "engine/object.h"

namespace zel {

class Rate : public Behaviour<Rate> {
public:
    // The store's details page ending in "id=", from the deployment settings.
    std::string storeBaseUrl = "https://play.google.com/store/apps/details?id=";
    static constexpr const char* kCannotOpen = N_("Could not open the store page");

    void OpenAppOnGooglePlay();
};

}  // namespace zel
