#pragma once
// Makes the dressing components known to the field registry (templates and scenes name
// them). Safe to call more than once; needs the engine's and the core's types first.
namespace pd::game {
void RegisterDressupTypes();
}
