#pragma once
// The program's sounds (resources/Sound: "Message", "Ring"), played without waiting. A machine
// without a sound device, or with sound switched off for the run, stays silent without an error.
class QObject;
class QString;

namespace tavo::ui {

// Plays :/Sound/<name>.wav once; the sound lives as long as `owner` (it stops when the owner goes).
void playSound(const QString &name, QObject *owner);

// Set the environment variable TAVO_SILENT to any value to keep every sound off (tests, servers).
bool soundsSilenced();

} // namespace tavo::ui
