#pragma once
// What stands between a feature and any model that could answer it, as the
// user reads it, and the control of Settings › Intelligence that puts it
// right: no on-device model in this build (or not downloaded yet, or still
// downloading) on the On-Device route, no endpoint on the Cloud route.
// Consent is not a need: the activation gate asks for it on use.

#include <QString>

namespace vorn {

struct IntelligenceSetupNeed {
    // Where in Settings › Intelligence the need is met.
    enum class Place {
        cloudEndpoint, // the Cloud endpoint's address
        route,         // "Process requests:" (through "Enable intelligence features" while it is off)
        modelDownload, // the on-device model's Download button and progress
    };
    QString reason;
    Place place = Place::cloudEndpoint;
    friend bool operator==(const IntelligenceSetupNeed&, const IntelligenceSetupNeed&) = default;
};

} // namespace vorn
