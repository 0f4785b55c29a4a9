#pragma once
// The stored settings the desktop host reads (kept in the game's settings file), with their
// defaults. The permission switches let a tester walk the game's location flow: switch one off
// and the game asks for it; the request is answered on the next frame, granted unless
// LOCATION_REQUESTS_GRANTED is off.
namespace desktop::HostSettings {

// Addresses the rate, more-games and mail buttons open.
inline constexpr const char* RATE_URL = "desktop.rate_url";
inline constexpr const char* RATE_URL_DEFAULT = "https://www.example.com/halma-nuvi/rate";
inline constexpr const char* MORE_GAMES_URL = "desktop.more_games_url";
inline constexpr const char* MORE_GAMES_URL_DEFAULT = "https://www.example.com/games";
inline constexpr const char* MAIL_URL = "desktop.mail_url";
inline constexpr const char* MAIL_URL_DEFAULT = "mailto:support@example.com?subject=Halma%20Nuvi";

// The first name the local Facebook stand-in logs in with; empty: the operating-system account.
inline constexpr const char* FACEBOOK_FIRST_NAME = "desktop.facebook_first_name";

// Answers of the services, all yes by default.
inline constexpr const char* INTERNET = "desktop.internet";
inline constexpr const char* GMS_AVAILABLE = "desktop.gms_available";
inline constexpr const char* LOCATION_PERMITTED = "desktop.location_permitted";
inline constexpr const char* LOCATION_ENABLED = "desktop.location_enabled";
inline constexpr const char* LOCATION_REQUESTS_GRANTED = "desktop.location_requests_granted";

}  // namespace desktop::HostSettings
