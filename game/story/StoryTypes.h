#pragma once
// Makes the story components known to the field registry (chapter templates and the main
// scene name them). Safe to call more than once; needs the dressing types first.
namespace pd::game {
void RegisterStoryTypes();
}
