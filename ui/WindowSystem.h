#pragma once
// Questions to the window system that Qt does not answer itself.

// A compositing manager runs, so translucent top-level windows are blended with what lies
// beneath them. Without one they show as opaque boxes. Never true on platforms that show
// nothing (offscreen, minimal).
bool CompositingManagerRunning();
