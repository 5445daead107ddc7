#pragma once

#include "server/requests/ServerRcvs.h"

namespace norvel {

/// Asks for the operator's notices, which arrive as the reply header's body lines.
class TAnnounce : public TServerRcvs {
public:
    using TServerRcvs::TServerRcvs;
    void Execute() override;
};

} // namespace norvel
