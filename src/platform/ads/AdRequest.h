#pragma once

// What a load sends to the mobile ad network. The game targets nothing, so a request
// carries no options.
class AdRequest {};
