#pragma once
// The display tree: display objects, containers, sprites, clips with timelines, shapes, bitmaps.
// Objects are held by std::shared_ptr; a parent owns its children, back references are weak.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/events.h"
#include "rt/geom.h"

namespace rt {

class DisplayObjectContainer;
class Stage;
class Graphics;
class BitmapData;
class RenderContext;
struct SymbolDef;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject();
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Properties read back exactly as written.
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // degrees
    bool visible = true;
    std::string name;
    bool mouseEnabled = true;
    bool cacheAsBitmap = false;  // a flag only

    double alpha() const { return alpha_; }
    void setAlpha(double a);  // clamped to 0..1

    // Bounds in the parent's space (read); write rescales so the bounds match.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);
    // Objects sized by a box of their own (text fields) change the box instead of rescaling: setWidth and
    // setHeight call these first and stop when they return true.
    virtual bool setOwnWidth(double) { return false; }
    virtual bool setOwnHeight(double) { return false; }

    // Colour transform, replaced whole.
    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct) { colorTransform_ = ct; }

    // A mask: another display object whose bounds clip this one (rectangles in practice). nullptr clears.
    std::shared_ptr<DisplayObject> mask() const { return mask_.lock(); }
    void setMask(const std::shared_ptr<DisplayObject>& m);
    // An invisible object that defines where this object takes the pointer (Sprite and up).
    std::shared_ptr<DisplayObject> hitArea() const { return hitArea_.lock(); }
    void setHitArea(const std::shared_ptr<DisplayObject>& h);

    std::shared_ptr<DisplayObjectContainer> parent() const { return parent_.lock(); }
    DisplayObjectContainer* parentRaw() const { return parentRaw_; }
    Stage* stage() const;  // nullptr when not on the display list
    std::shared_ptr<DisplayObject> root() const;

    // Local transform from x, y, scale and rotation; concatenated transform to stage space.
    Matrix localMatrix() const;
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    // Bounds in another object's space (nullptr: stage/global space). Invisible children count.
    Rectangle getBounds(const DisplayObject* space) const;
    Rectangle getBounds(const std::shared_ptr<DisplayObject>& space) const { return getBounds(space.get()); }
    // Bounds of this object's own content and children in its own space.
    virtual Rectangle localBounds() const;
    // Stage point inside this object: bounding box, or drawn shape when shapeFlag.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;

    // Bubbling dispatch: target, then each ancestor.
    bool dispatchEvent(Event& e) override;

    // Content hooks for leaf kinds (shapes, bitmaps, text).
    virtual Rectangle selfBounds() const { return {}; }
    virtual bool hitTestSelf(double localX, double localY, bool shapeFlag) const;
    virtual void renderSelf(RenderContext&) const {}
    virtual bool isContainer() const { return false; }
    virtual bool isInteractive() const { return false; }

    // Timeline bookkeeping (set by the clip that placed this child).
    int timelineDepth = -1;

  private:
    friend class DisplayObjectContainer;
    friend class Stage;
    double alpha_ = 1;
    ColorTransform colorTransform_;
    std::weak_ptr<DisplayObject> mask_;
    std::weak_ptr<DisplayObject> hitArea_;
    std::weak_ptr<DisplayObjectContainer> parent_;
    DisplayObjectContainer* parentRaw_ = nullptr;

  public:
    bool isMaskOfOther = false;     // a mask is not drawn itself
    bool isHitAreaOfOther = false;  // a hit area takes no input itself
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class InteractiveObject : public DisplayObject {
  public:
    bool isInteractive() const override { return true; }
    bool doubleClickEnabled = false;
};

class DisplayObjectContainer : public InteractiveObject {
  public:
    ~DisplayObjectContainer() override;
    bool mouseChildren = true;
    bool tabChildren = false;

    DisplayObjectPtr addChild(const DisplayObjectPtr& child);
    DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    void setChildIndex(const DisplayObjectPtr& child, int index);
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    int getChildIndex(const DisplayObjectPtr& child) const { return getChildIndex(child.get()); }
    DisplayObjectPtr getChildAt(int index) const;                 // nullptr when out of range
    DisplayObjectPtr getChildByName(const std::string& n) const;  // direct children only
    template <class T>
    std::shared_ptr<T> getChild(const std::string& n) const {
        return std::dynamic_pointer_cast<T>(getChildByName(n));
    }
    int numChildren() const { return static_cast<int>(children_.size()); }
    bool contains(const DisplayObject* o) const;  // itself or a descendant
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    // Stable sort of the children by a key (depth sorting of walkers by y).
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);

    Rectangle localBounds() const override;
    bool isContainer() const override { return true; }

    // Topmost object under a stage point that takes input (respecting visible, mouseEnabled, mouseChildren,
    // hitArea); nullptr when none.
    virtual DisplayObject* hitTestInput(double stageX, double stageY);

  protected:
    std::vector<DisplayObjectPtr> children_;
};

// A container with its own vector drawing; buttonMode and enabled for button-like clips.
class Sprite : public DisplayObjectContainer {
  public:
    Sprite();
    ~Sprite() override;
    Graphics& graphics();
    const Graphics* graphicsIfAny() const { return graphics_.get(); }
    bool buttonMode = false;
    bool useHandCursor = false;
    bool enabled = true;

    Rectangle selfBounds() const override;
    bool hitTestSelf(double lx, double ly, bool shapeFlag) const override;
    void renderSelf(RenderContext& rc) const override;

    // Drag support (startDrag follows the pointer until stopDrag).
    void startDrag(bool lockCenter = false);
    void stopDrag();

  private:
    std::unique_ptr<Graphics> graphics_;
};

class Shape : public DisplayObject {
  public:
    Shape();
    ~Shape() override;
    Graphics& graphics();
    const Graphics& graphics() const;
    Rectangle selfBounds() const override;
    bool hitTestSelf(double lx, double ly, bool shapeFlag) const override;
    void renderSelf(RenderContext& rc) const override;

  private:
    std::unique_ptr<Graphics> graphics_;
};

class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);
    std::shared_ptr<BitmapData> bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d) { data_ = std::move(d); }
    bool smoothing = false;
    bool pixelSnapping = true;
    Rectangle selfBounds() const override;
    bool hitTestSelf(double lx, double ly, bool shapeFlag) const override;
    void renderSelf(RenderContext& rc) const override;

  private:
    std::shared_ptr<BitmapData> data_;
};

// A clip with numbered frames (1-based), labels, frame scripts and timeline content from the symbol library.
class MovieClip : public Sprite {
  public:
    MovieClip();
    ~MovieClip() override;

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const { return totalFrames_; }
    std::string currentLabel() const;       // label of the current frame or the last one before it
    std::string currentFrameLabel() const;  // label placed exactly on the current frame, else ""
    const std::map<int, std::string>& labels() const { return labels_; }
    int frameOfLabel(const std::string& label) const;  // 0 when unknown
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    // Move at once and run the target frame's script at once. An unknown label logs and does nothing.
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void nextFrame();  // one frame on and stop (stays on the last frame)
    void prevFrame();  // one frame back and stop (stays on frame 1)
    // Manual stepping: n frames on with wrap-around after the last; runs the scripts at once and keeps the
    // play state.
    void stepFrame(int n = 1);

    // A script that runs when the playhead enters the frame (by playing or a goto). nullptr removes it.
    void addFrameScript(int frame, std::function<void()> fn);

    // Set-up hook run after the placed children of the symbol exist (class linkage).
    virtual void construct() {}

    // Timeline: advance one frame (called by the runtime once per tick for every playing clip on the list).
    void advanceFrame();
    // Runs the pending script of a frame entered by advanceFrame (step 5 of the tick).
    void runPendingScript();
    // Runs the current frame's script now (the library calls it once after construct(): entering frame 1).
    void runCurrentFrameScript();
    bool hasPendingScript() const { return pendingScript_; }

    // Build from a symbol (called by the library).
    void initFromSymbol(const std::shared_ptr<const SymbolDef>& def);
    const std::shared_ptr<const SymbolDef>& symbol() const { return symbol_; }
    // Plain clips made in code: set the frame count and labels.
    void setTimeline(int totalFrames, std::map<int, std::string> labels = {});

  protected:
    void enterFrame(int frame, bool runScriptNow);
    void applyTimelineState();
    void runFrameScript(int frame);
    void goTo(int frame);

    int currentFrame_ = 1;
    int totalFrames_ = 1;
    bool playing_ = true;
    bool pendingScript_ = false;
    std::map<int, std::string> labels_;
    std::map<int, std::function<void()>> scripts_;
    std::shared_ptr<const SymbolDef> symbol_;
    std::vector<DisplayObjectPtr> placed_;  // timeline children by symbol child index (persistent instances)
    int timelineFrame_ = 0;                 // the frame the timeline children were last laid out for
};

using MovieClipPtr = std::shared_ptr<MovieClip>;
using SpritePtr = std::shared_ptr<Sprite>;

// Play or stop every clip in a subtree, depth first.
void playAll(DisplayObject& root);
void stopAll(DisplayObject& root);
// Switch mouseEnabled / mouseChildren / enabled across a subtree.
void setMouseEnabledAll(DisplayObject& root, bool on);

}  // namespace rt
