/*
 * Gives the token code one place for its key texts, its two ad placement names and two numeric
 * limits. The generator uses the keys at the top level of the token, and the helper uses a few of
 * them inside each purchase entry. The texts are what the receiver sees, so changing one changes
 * the token's format, while renaming a constant does not.
 */
#pragma once

#include <string_view>

namespace Pelkin::KIV::Internal {

/// The token's vocabulary: every key exactly as the ad network reads it.
struct KivTokenConstants {
    // An int, so code that compares it with a container's size has to convert it; with 25
    // purchases the token lists 20.
    static constexpr int SESSION_CAPACITY = 20;     ///< capacity of the ad lists and of the purchase list
    // Used as an integer divisor, which drops the rest: 61999 ms gives 61 s.
    static constexpr int MILLIS_PER_SECOND = 1000;  ///< milliseconds to whole seconds

    // Carries the engine's version, as the generator fills it from EngineVersion.
    static constexpr std::string_view LUDRA_VERSION = "ludra_version";
    static constexpr std::string_view PLUGIN_VERSION = "plugin_version";
    static constexpr std::string_view GRAVLET_VERSION = "gravlet_version";
    static constexpr std::string_view SESSION_ID = "session_id";
    static constexpr std::string_view ZUB_USER_ID = "zub_user_id";
    static constexpr std::string_view IS_PREMIUM = "is_premium";
    // Filled with the current ad's id, whatever its placement; the next two keys hold the id for
    // each placement.
    static constexpr std::string_view ZUB_IMPRESSION_ID = "zub_impression_id";
    static constexpr std::string_view ZUB_FS_IMPRESSION_ID = "zub_fs_impression_id";
    static constexpr std::string_view ZUB_RV_IMPRESSION_ID = "zub_rv_impression_id";
    // The two placement names. The generator passes them to the ads record to say which kind of ad
    // an event is about, and doesn't use them as top-level keys.
    static constexpr std::string_view RV = "rv";
    static constexpr std::string_view FS = "fs";
    // The constant says LOADED but the text says load; the text is what is sent.
    static constexpr std::string_view FS_LOADED_INDEX = "fs_load_index";
    static constexpr std::string_view RV_LOADED_INDEX = "rv_load_index";
    static constexpr std::string_view PLAY_TIME = "play_time";
    // Revenue of this run; the next key holds the total since install.
    static constexpr std::string_view REV_GEN = "rev_gen";
    static constexpr std::string_view REV_GEN_SINCE_INSTALL = "rev_gen_since_install";
    static constexpr std::string_view APPSTORE_ID = "appstore_id";
    static constexpr std::string_view ADS_CONSENT_GIVEN = "ads_consent_given";
    static constexpr std::string_view IDFA_AUTHORIZATION_STATUS = "idfa_authorization_status";
    static constexpr std::string_view CPM = "cpm";
    static constexpr std::string_view HAS_SKIP_PRIOR_RV = "has_skip_prior_rv";
    static constexpr std::string_view COUNT_REQ = "count_req";
    static constexpr std::string_view AD_NETWORK = "ad_network";
    static constexpr std::string_view CREA_ID = "crea_id";
    static constexpr std::string_view REVIEW_CREA_ID = "review_crea_id";
    // This key and the next three build one purchase entry; only the type is written for every
    // product.
    static constexpr std::string_view ID = "id";
    static constexpr std::string_view TYPE = "type";
    static constexpr std::string_view PRICE = "price";
    static constexpr std::string_view CURRENCY = "currency";
    static constexpr std::string_view ATTRIBUTION = "attribution";
    // Left out of the token until the attribution service has given an id.
    static constexpr std::string_view MMP_ID = "mmp_id";
    static constexpr std::string_view NETWORK = "network";
    static constexpr std::string_view CAMPAIGN = "campaign";
    static constexpr std::string_view COST_TYPE = "cost_type";
    static constexpr std::string_view COST_AMOUNT = "cost_amount";
    static constexpr std::string_view COST_CURRENCY = "cost_currency";
    static constexpr std::string_view PLACEMENT = "placement";
    static constexpr std::string_view PERF_METRICS = "perf_metrics";
    static constexpr std::string_view BAD_FRAMES = "bad_frames";
    static constexpr std::string_view TERRIBLE_FRAMES = "terrible_frames";
    static constexpr std::string_view HAS_LAST_CLICK = "has_last_click";
    // Games of this run only; the total has its own key further down.
    static constexpr std::string_view GAME_COUNT = "game_count";
    static constexpr std::string_view GAME_COUNT_SUCCESS = "game_count_success";
    // Seconds since the app record was created, whether or not a game was being played; play_time
    // counts finished games instead.
    static constexpr std::string_view TOTAL_TIME = "total_time";
    // The three ad lists: this run's, the previous run's and the first runs'.
    static constexpr std::string_view LAST_X_SESSION_DESC = "last_x_session_desc";
    static constexpr std::string_view FIRST_X_SESSION_DESC = "first_x_session_desc";
    static constexpr std::string_view PREV_X_SESSION_DESC = "prev_x_session_desc";
    static constexpr std::string_view SESSION_START_DATE = "session_start_date";
    static constexpr std::string_view PREV_SESSION_START_DATE = "prev_session_start_date";
    static constexpr std::string_view DURATION = "duration";
    static constexpr std::string_view DATE = "date";
    static constexpr std::string_view IS_SHOWN = "is_shown";
    static constexpr std::string_view IS_SKIPPED = "is_skipped";
    static constexpr std::string_view IS_CLICKED = "is_clicked";
    static constexpr std::string_view APP_OPEN_COUNT_SINCE_INSTALL = "app_open_count_since_install";
    static constexpr std::string_view SESSION_COUNT_SINCE_INSTALL = "session_count_since_install";
    static constexpr std::string_view PURCHASE_SINCE_INSTALL = "purchase_since_install";
    static constexpr std::string_view GAME_COUNT_SINCE_INSTALL = "game_count_since_install";
    // Filled from the first launch date, which stands in for the moment of install.
    static constexpr std::string_view INSTALL_DATE = "install_date";
    static constexpr std::string_view FS_COUNT_SINCE_INSTALL = "fs_count_since_install";
    static constexpr std::string_view RV_COUNT_SINCE_INSTALL = "rv_count_since_install";
    static constexpr std::string_view FS_CLICK_COUNT_SINCE_INSTALL = "fs_click_count_since_install";
    static constexpr std::string_view RV_CLICK_COUNT_SINCE_INSTALL = "rv_click_count_since_install";
};

}  // namespace Pelkin::KIV::Internal
