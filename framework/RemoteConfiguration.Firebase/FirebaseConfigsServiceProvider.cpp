/*
 * Supplies wrappers over the service's default instance, building a new one on each call instead
 * of sharing one.
 */
#include "framework/RemoteConfiguration.Firebase/FirebaseConfigsServiceProvider.h"

#include "framework/RemoteConfiguration.Firebase/FirebaseRemoteConfigWrapper.h"

namespace corvela {

std::shared_ptr<IConfigServiceWrapper> FirebaseConfigsServiceProvider::CreateWrapper() {
    return std::make_shared<FirebaseRemoteConfigWrapper>();
}

}  // namespace corvela
