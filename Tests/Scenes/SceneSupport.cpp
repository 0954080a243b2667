// Scene builders shared by the tests and the benchmark programs live beside this file.
// This file keeps the scene library non-empty before any builder exists.
namespace Scenes {
int SceneLibraryVersion() { return 1; }
}
