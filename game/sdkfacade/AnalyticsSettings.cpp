/*
 * Supplies AppStoreId as an empty string, without consulting any configuration.
 */
#include "game/sdkfacade/AnalyticsSettings.h"

std::string AnalyticsSettings::AppStoreId() { return {}; }
