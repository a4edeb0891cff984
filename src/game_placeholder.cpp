// Keeps the game library non-empty while its subsystem folders fill up.
namespace qv_internal {
int game_library_anchor = 0;
}
