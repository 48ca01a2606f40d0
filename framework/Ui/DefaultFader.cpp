/*
 * Fades without any animation: the callback, when set, runs before either call returns.
 */
#include "framework/Ui/detail/DefaultFader.h"

namespace corvela {

void DefaultFader::FadeIn(std::function<void()> onFinished) {
    if (onFinished) onFinished();
}

void DefaultFader::FadeOut(std::function<void()> onFinished) {
    if (onFinished) onFinished();
}

}  // namespace corvela
