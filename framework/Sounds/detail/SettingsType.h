#pragma once
// Which user switch a settings change is about. The values are stable: content and analytics use them.
namespace corvela {

/// The three user switches of the sound module.
enum class SettingsType { Sound = 0, Music = 1, Vibration = 2 };

}  // namespace corvela
