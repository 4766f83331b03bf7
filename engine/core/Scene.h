#pragma once
#include <memory>
#include <string>
#include <vector>

namespace pd {

class GameObject;

struct Scene {
    int handle = 0;
    int buildIndex = -1;
    std::string name;
    std::string path;
    std::vector<GameObject*> roots;  // in sibling order
    bool isLoaded = false;
};

// Progress of an asynchronous scene load. Shared with the caller, who polls it.
struct AsyncOperation {
    float progress = 0;  // 0..1
    bool isDone = false;
    bool failed = false;
    std::string error;
};

}  // namespace pd
