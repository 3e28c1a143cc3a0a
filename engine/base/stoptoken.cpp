#include "engine/base/stoptoken.h"

#include <utility>

struct StopCallback::Registration {
    std::stop_callback<std::function<void()>> callback;
};

void StopSource::RequestStop() {
    source_.request_stop();
}

bool StopSource::StopRequested() const {
    return source_.stop_requested();
}

StopToken StopSource::Token() const {
    return StopToken(source_.get_token());
}

StopCallback::StopCallback(const StopToken& token, std::function<void()> onStop)
    : registration_(new Registration{
          std::stop_callback<std::function<void()>>(token.token_, std::move(onStop))}) {
}

StopCallback::~StopCallback() = default;
