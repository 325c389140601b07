/*
 * Tests whether a room's collision mesh can be walked, by moving a simulated player over a grid
 * with the collision functions. Building a Walker sorts the mesh into floor and wall triangles and
 * fills the lookup tables that the checks share. Run then tests floor cover and placements, floods
 * the grid from each source to compare the exits found with the room's passages, and ends with the
 * space before the walls; Surfaces stops after the floor cover. Each step returns an empty string
 * or its first problem, which ends the run.
 */
#include "models/walk_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "field/collision_geometry.h"
#include "models/geometry.h"

namespace models {
namespace {

constexpr float kRadius = 0.4f;  // the player
// Higher than any floor of a room, so that the search finds the highest floor at a point.
constexpr float kAboveEveryFloor = 1000.0f;
// Shorter than the player's radius, so a step that crosses the face of a wall starts and ends
// within the radius of it and cannot slip through.
constexpr float kSpacing = 0.25f;
constexpr float kOnFloor = 0.01f;     // how far a placement may lie off its floor
constexpr float kPickupHover = 0.5f;  // magic and some items float this high
constexpr float kReach = 16.5f;       // the grid covers the room and a margin beyond its edges
// Both ends of the range are grid points: 33 / 0.25 + 1 = 133 samples a side, with the room's
// centre at index 66.
constexpr int kSamples = static_cast<int>(2 * kReach / kSpacing) + 1;
constexpr float kBin = 1.0f;
constexpr int kBins = static_cast<int>(2 * kReach / kBin) + 1;

// Arguments are doubles, so a format needs %f even for a whole number, as in "face %.0f".
// Arguments the format does not use are ignored, and text beyond 199 characters is cut.
std::string Format(const char* format, double a = 0, double b = 0, double c = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

D3DVECTOR ToD3D(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromD3D(D3DVECTOR v) {
    return {v.x, v.y, v.z};
}

// The game's face: the triangle (0, i, i + 1) of a polygon, with the normal its mesh reports
// (computed as the mesh loader does).
CollisionTriangle TriangleOf(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = Normalise(Cross(b - a, c - a));
    return {{ToD3D(a), ToD3D(b), ToD3D(c)}, ToD3D(n)};
}

class Walker {
public:
    Walker(const RoomDesign& room, const xfile::Mesh& mesh) : room_(room) {
        // Loading comes first, because the bins below are filled from the floor and wall lists it
        // leaves.
        Load(mesh);
        floorBins_.resize(kBins * kBins);
        wallBins_.resize(kBins * kBins);
        for (const CollisionTriangle& t : floors_)
            Bin(t, 0, floorBins_);
        // A floor acts only straight above or below itself, but a wall acts on a player standing
        // beside it, so walls are also entered in the bins within that reach.
        for (const CollisionTriangle& t : walls_)
            Bin(t, kRadius + 0.1f, wallBins_);
        sampleFloors_.resize(kSamples * kSamples);
        pushedCache_.resize(kSamples * kSamples);
        for (int i = 0; i < kSamples; ++i)
            for (int k = 0; k < kSamples; ++k) {
                // Floods ask for the ground at the same grid points again and again. Keeping just
                // the floors that cover each point spares them the other faces of the bin.
                auto& list = sampleFloors_[static_cast<size_t>(i * kSamples + k)];
                float x = Coord(i), z = Coord(k);
                float h = 0;
                for (const CollisionTriangle& t : BinAt(floorBins_, x, z))
                    if (FloorHeightAt(t, x, z, &h)) list.push_back(t);
            }
    }

    std::string Surfaces() const {
        // After a load problem the triangle lists stop partway, so no other check would mean
        // anything.
        if (!loadProblem_.empty()) return loadProblem_;
        return CheckFloorCover();
    }

    std::string Run() {
        if (!loadProblem_.empty()) return loadProblem_;
        if (auto p = CheckFloorCover(); !p.empty()) return p;
        if (auto p = CheckPlacements(); !p.empty()) return p;
        // Each source gets its own flood and must reach every passage by itself; pooling them
        // would hide a start point that is cut off from the rest.
        for (const State& s : Sources()) {
            Flood flood = Fill(s);
            if (auto p = CheckExits(flood, s); !p.empty()) return p;
        }
        return CheckWallFronts();
    }

private:
    // A grid point, i along x and k along z, with the height of the feet. The height belongs to
    // the state because one point can be walked on two floors, such as on a bridge and under it.
    struct State {
        int i, k;
        float h;
    };

    // Where floods start: the start points and the entrances; a room with neither (a story map)
    // from its centre.
    std::vector<State> Sources() const {
        std::vector<State> sources;
        // Sources are picked by the exact text of what, so a placement kind under another name
        // starts no flood.
        for (const Placement& pl : room_.placements)
            if (pl.what == "start point" || pl.what == "entrance") sources.push_back(Snap(pl.at));
        if (sources.empty()) sources.push_back(Snap({0, FloorHeight(room_.room, 0, 0), 0}));
        return sources;
    }
    // along is the position on the edge that was crossed: z for the two x sides, x for the two z
    // sides.
    struct Exit {
        Side side;
        bool upper;
        float along;
    };
    // The states a flood has reached: per grid point the height levels seen (nearly always one).
    struct Flood {
        // The first level at a point sits in a flat array for quick access, and further levels go
        // to the list more, which is searched from end to end and so suits only a few entries.
        std::vector<int> first = std::vector<int>(kSamples * kSamples, kUnseen);
        std::vector<std::pair<int, int>> more;
        std::vector<Exit> exits;

        static constexpr int kUnseen = -1000000;
        // Returns true only for a level not yet seen at this point, which is what lets a flood
        // come to an end. Levels are heights in steps of 0.05.
        bool Insert(int sample, int level) {
            int& f = first[static_cast<size_t>(sample)];
            if (f == kUnseen) {
                f = level;
                return true;
            }
            if (f == level) return false;
            for (const auto& [s, l] : more)
                if (s == sample && l == level) return false;
            more.push_back({sample, level});
            return true;
        }
        // True when the point was reached at any height.
        bool Seen(int sample) const { return first[static_cast<size_t>(sample)] != kUnseen; }
    };

    // The loaded mesh's faces: every polygon as the triangles (0, i, i + 1), each with the normal
    // the game reads, in file order.
    void Load(const xfile::Mesh& mesh) {
        for (size_t f = 0; f < mesh.faces.size(); ++f) {
            const auto& face = mesh.faces[f];
            if (face.size() < 3) {
                loadProblem_ = "a face with fewer than three vertices";
                return;
            }
            // All indices are checked before the first vertex is read, so the code below can index
            // freely.
            for (uint32_t index : face)
                if (index >= mesh.vertices.size()) {
                    loadProblem_ = "a face vertex out of range";
                    return;
                }
            const Vector3 a = mesh.vertices[face[0]], b = mesh.vertices[face[1]],
                          c = mesh.vertices[face[2]];
            Vector3 geometric = Normalise(Cross(b - a, c - a));
            // A face without a usable stored normal is compared with itself and passes. Otherwise
            // only the normal of its first corner is looked at.
            Vector3 stored = geometric;
            if (f < mesh.normalFaces.size() && !mesh.normalFaces[f].empty() &&
                mesh.normalFaces[f][0] < mesh.normals.size())
                stored = Normalise(mesh.normals[mesh.normalFaces[f][0]]);
            // A cosine of 0.99 allows about 8 degrees between the two directions. A face wound the
            // wrong way gives about -1.
            if (Dot(stored, geometric) < 0.99f) {
                loadProblem_ = Format("face %.0f: its normal does not match its winding",
                                      static_cast<double>(f));
                return;
            }
            // A face with corners 0 to 3 becomes the triangles (0, 1, 2) and (0, 2, 3).
            for (size_t i = 1; i + 1 < face.size(); ++i) {
                CollisionTriangle t =
                    TriangleOf(a, mesh.vertices[face[i]], mesh.vertices[face[i + 1]]);
                // Each triangle is classified by its own normal, so a bent polygon can give both a
                // floor and a wall.
                switch (ClassifyFace(t.normal)) {
                    case kFaceFloor:
                        floors_.push_back(t);
                        break;
                    case kFaceWall:
                        walls_.push_back(t);
                        break;
                    case kFaceIgnored:
                        loadProblem_ = Format("face %.0f points down", static_cast<double>(f));
                        return;
                }
            }
        }
    }

    static int BinOf(float v) {
        // Positions off the grid fall into the nearest edge bin, so the index is always valid. For
        // example 0 lies in bin 16.
        return std::clamp(static_cast<int>(std::floor((v + kReach) / kBin)), 0, kBins - 1);
    }

    using Bins = std::vector<std::vector<CollisionTriangle>>;

    // Every face is kept in the bins its x-z extent (widened by `margin`) touches, in file order,
    // so that a bin holds every face that can act at a point inside it.
    static void Bin(const CollisionTriangle& t, float margin, Bins& bins) {
        const D3DVECTOR* v = t.vertices;
        float x0 = std::min({v[0].x, v[1].x, v[2].x}) - margin;
        float x1 = std::max({v[0].x, v[1].x, v[2].x}) + margin;
        float z0 = std::min({v[0].z, v[1].z, v[2].z}) - margin;
        float z1 = std::max({v[0].z, v[1].z, v[2].z}) + margin;
        // Clamping would otherwise pile faces that lie wholly off the grid into the edge bins.
        if (x1 < -kReach || x0 > kReach || z1 < -kReach || z0 > kReach) return;
        for (int i = BinOf(x0); i <= BinOf(x1); ++i)
            for (int k = BinOf(z0); k <= BinOf(z1); ++k)
                bins[static_cast<size_t>(i * kBins + k)].push_back(t);
    }

    static const std::vector<CollisionTriangle>& BinAt(const Bins& bins, float x, float z) {
        return bins[static_cast<size_t>(BinOf(x) * kBins + BinOf(z))];
    }

    static std::optional<float> HighestFloor(const std::vector<CollisionTriangle>& floors, float x,
                                             float z, float h) {
        float g = 0;
        // g is used only when the search succeeds. Floors up to kActorGroundTolerance above h
        // still count, which is how an actor climbs a step.
        if (!FindFloorInList(x, h, z, kActorGroundTolerance, floors.data(),
                             static_cast<int>(floors.size()), &g))
            return std::nullopt;
        return g;
    }

    static float Coord(int i) { return -kReach + kSpacing * static_cast<float>(i); }

    // The height an actor at height h comes to stand at over (x, z); none: it keeps h.
    std::optional<float> Ground(float x, float z, float h) const {
        return HighestFloor(BinAt(floorBins_, x, z), x, z, h);
    }

    // Whether a wall pushes an actor of radius r standing still at (x, h, z).
    bool Pushed(float x, float z, float h, float r) const {
        const std::vector<CollisionTriangle>& walls = BinAt(wallBins_, x, z);
        // The same position is given as the start and the end of the move, so the test is for
        // standing, not walking. The correction lands in the copy p and is dropped; only the yes
        // or no counts.
        const D3DVECTOR still = {x, h, z};
        D3DVECTOR p = still;
        return PushOutOfWallList(&p, still, r, r, walls.data(), static_cast<int>(walls.size()));
    }

    // As Ground, at a grid point.
    std::optional<float> SampleGround(int i, int k, float h) const {
        return HighestFloor(sampleFloors_[static_cast<size_t>(i * kSamples + k)], Coord(i),
                            Coord(k), h);
    }

    bool SamplePushed(int i, int k, float h) {
        auto& cache = pushedCache_[static_cast<size_t>(i * kSamples + k)];
        // Heights are rounded to 0.05 as in the flood's levels, so 1.00 and 1.02 both give 20 and
        // share the answer worked out for whichever came first. The cache pays off because every
        // source floods the same grid, and CheckWallFronts floods it again.
        int q = static_cast<int>(std::lround(h * 20));
        for (const auto& [hq, pushed] : cache)
            if (hq == q) return pushed;
        bool pushed = Pushed(Coord(i), Coord(k), h, kRadius);
        cache.push_back({q, pushed});
        return pushed;
    }

    // Moves a position to the nearest grid point: x = 1.1 gives index 70, which is x = 1.0. The
    // height is looked up again there, since on a slope it differs from the height at p.
    State Snap(Point p) const {
        int i =
            std::clamp(static_cast<int>(std::lround((p.x + kReach) / kSpacing)), 0, kSamples - 1);
        int k =
            std::clamp(static_cast<int>(std::lround((p.z + kReach) / kSpacing)), 0, kSamples - 1);
        float h = Ground(Coord(i), Coord(k), p.y + 0.01f).value_or(p.y);
        return {i, k, h};
    }

    // A point exactly on the edge still counts as inside.
    static bool Outside(float v) { return v > kRoomHalf || v < -kRoomHalf; }

    // A breadth-first search over grid points and heights. A state is marked when it enters the
    // queue, not when it leaves it, so none is queued twice.
    Flood Fill(State start) {
        Flood flood;
        std::deque<State> queue;
        auto insert = [&flood](const State& s) {
            return flood.Insert(s.i * kSamples + s.k, static_cast<int>(std::lround(s.h * 20)));
        };
        // A start inside a wall's reach gives an empty flood, and CheckExits then reports the
        // room's first passage as out of reach.
        if (SamplePushed(start.i, start.k, start.h)) return flood;
        insert(start);
        queue.push_back(start);
        const int di[4] = {1, -1, 0, 0}, dk[4] = {0, 0, 1, -1};
        while (!queue.empty()) {
            State s = queue.front();
            queue.pop_front();
            float x = Coord(s.i), z = Coord(s.k);
            if (Outside(x) || Outside(z)) {
                // The exit test: +x first, then -x, +z, -z.
                Side side = x > kRoomHalf    ? kSidePlusX
                            : x < -kRoomHalf ? kSideMinusX
                            : z > kRoomHalf  ? kSidePlusZ
                                             : kSideMinusZ;
                float along = side == kSidePlusX || side == kSideMinusX ? z : x;
                flood.exits.push_back({side, s.h > kUpperFloorHeight, along});
                // A state past the edge is noted but not followed, so the flood cannot walk round
                // outside the room and come in again through another side.
                continue;
            }
            for (int d = 0; d < 4; ++d) {
                State n{s.i + di[d], s.k + dk[d], s.h};
                if (n.i < 0 || n.k < 0 || n.i >= kSamples || n.k >= kSamples) continue;
                // The ground is found before the wall test, because walls must be tried at the
                // height the actor will have there. Going up is limited by the ground tolerance
                // while going down is not, so a high ledge can be left but not climbed: reaching B
                // from A does not mean that A can be reached from B.
                n.h = SampleGround(n.i, n.k, s.h).value_or(s.h);
                if (SamplePushed(n.i, n.k, n.h)) continue;
                if (!insert(n)) continue;
                queue.push_back(n);
            }
        }
        return flood;
    }

    // Compares both ways: every exit found must belong to a passage, and every passage must have
    // an exit.
    std::string CheckExits(const Flood& flood, const State& from) const {
        std::string where = Format("from (%.2f, %.2f, %.2f)", Coord(from.i), from.h, Coord(from.k));
        for (const Exit& e : flood.exits) {
            const Passage* p = FindPassage(room_, e.side, e.upper);
            // The extra 0.3 is a little more than one grid step, so a sample just beside the
            // opening is no error. The test for reaching a passage below has no such allowance and
            // needs an exit within the opening itself.
            if (!p || std::fabs(e.along - p->offset) > kPassageHalfWidth + 0.3f)
                return std::string("walkable past the ") + SideName(e.side) + " edge" +
                       (e.upper ? " on the upper floor" : "") + Format(" at %.2f ", e.along) +
                       where;
        }
        for (const Passage& p : room_.passages) {
            bool reached = std::any_of(flood.exits.begin(), flood.exits.end(), [&](const Exit& e) {
                // Side, floor and position must all agree, so a way out on the lower floor does
                // not satisfy a passage above it.
                return e.side == p.side && e.upper == (p.height > kUpperFloorHeight) &&
                       std::fabs(e.along - p.offset) <= kPassageHalfWidth;
            });
            if (!reached)
                return std::string("the passage ") + SideName(p.side) + " to room " +
                       std::to_string(p.toRoom) + " cannot be reached " + where;
        }
        return "";
    }

    std::string CheckFloorCover() const {
        // Samples every half unit, starting 0.1 inside the edge so that rounding at the border
        // does not matter. A hole narrower than the step can fall between samples.
        for (float x = -kRoomHalf + 0.1f; x < kRoomHalf; x += 0.5f)
            for (float z = -kRoomHalf + 0.1f; z < kRoomHalf; z += 0.5f)
                if (!Ground(x, z, kAboveEveryFloor))
                    return Format("no floor at (%.1f, %.1f)", x, z);
        return "";
    }

    std::string CheckPlacements() const {
        for (const Placement& pl : room_.placements) {
            // Actors are put at their feet's height; pickups lie on the floor or hover half a
            // unit above it.
            auto g = Ground(pl.at.x, pl.at.z, pl.at.y);
            // With no floor there is no height to compare; the 0 only fills the variable, and the
            // test of g below reports the placement.
            float above = g ? pl.at.y - *g : 0;
            // A pickup at 2.5 over a floor at 2 passes, but an actor at 2.5 does not. A hundredth
            // of slack applies both above and below.
            float most = pl.what == "pickup" ? kPickupHover : kOnFloor;
            if (!g || above < -kOnFloor || above > most + kOnFloor)
                return pl.what + Format(" at (%.1f, %.1f, %.1f) does not stand on the floor",
                                        pl.at.x, pl.at.y, pl.at.z);
            // A pickup is tried with the player's radius, so the player can stand on the spot
            // where it lies. The wall test uses the floor height, not the hover height.
            float r = pl.what == "pickup" ? kRadius : pl.radius;
            if (Pushed(pl.at.x, pl.at.z, *g, r))
                return pl.what + Format(" at (%.1f, %.1f, %.1f) is too near a wall", pl.at.x,
                                        pl.at.y, pl.at.z);
        }
        return "";
    }

    // In front of every wall, half a unit out at its foot, an actor can stand and walk.
    std::string CheckWallFronts() {
        // Here the floods are pooled: it is enough that one source reaches the space before a
        // wall.
        std::vector<bool> walkable(kSamples * kSamples, false);
        for (const State& s : Sources()) {
            Flood f = Fill(s);
            for (int n = 0; n < kSamples * kSamples; ++n)
                if (f.Seen(n)) walkable[static_cast<size_t>(n)] = true;
        }
        for (const CollisionTriangle& t : walls_) {
            // Walls may lean, so the vertical part is dropped to step away from them along the
            // floor.
            Vector3 hn = Normalise({t.normal.x, 0, t.normal.z});
            const Vector3 v[3] = {FromD3D(t.vertices[0]), FromD3D(t.vertices[1]),
                                  FromD3D(t.vertices[2])};
            // The middle of the wall's lowest edge.
            Vector3 lo = v[0];
            for (const Vector3& corner : v)
                if (corner.y < lo.y) lo = corner;
            Vector3 mid = (v[0] + v[1] + v[2]) * (1.0f / 3.0f);
            // Going out by more than the radius keeps the point clear of this wall's own push,
            // with 0.3 to spare.
            Vector3 front = mid + hn * (kRadius + 0.3f);
            if (Outside(front.x) || Outside(front.z))
                return Format("a wall at (%.1f, %.1f) faces out of the room", mid.x, mid.z);
            int i = static_cast<int>(std::lround((front.x + kReach) / kSpacing));
            int k = static_cast<int>(std::lround((front.z + kReach) / kSpacing));
            bool near = false;
            // The point rarely falls on the grid, so the nearest sample and its eight neighbours
            // are tried. The bounds are tested before the index is used, as the point may lie at
            // the rim of the grid.
            for (int a = -1; a <= 1 && !near; ++a)
                for (int b = -1; b <= 1 && !near; ++b)
                    near = i + a >= 0 && k + b >= 0 && i + a < kSamples && k + b < kSamples &&
                           walkable[static_cast<size_t>((i + a) * kSamples + k + b)];
            if (!near)
                return Format("a wall at (%.1f, %.1f, %.1f) faces no walkable space", mid.x, lo.y,
                              mid.z);
        }
        return "";
    }

    // Held by reference, so the room must outlive the Walker. The mesh need not, since its faces
    // are copied as triangles while loading.
    const RoomDesign& room_;
    std::vector<CollisionTriangle> floors_, walls_;
    Bins floorBins_, wallBins_;
    std::string loadProblem_;
    // Per grid point the floors over it.
    std::vector<std::vector<CollisionTriangle>> sampleFloors_;
    // Per grid point, pairs of rounded height and answer. Fill adds to it, which is why the
    // methods that flood are not const.
    std::vector<std::vector<std::pair<int, bool>>> pushedCache_;
};

}  // namespace

// Runs no flood and looks at no placements or passages, so walls in this layer are checked only
// for their normals.
std::string CheckCameraLayer(const RoomDesign& room, const xfile::Mesh& cameraLayer) {
    return Walker(room, cameraLayer).Surfaces();
}

// The load and the lookup tables are done in the constructor; Run reports a load problem before
// anything else.
std::string CheckWalkable(const RoomDesign& room, const xfile::Mesh& actorLayer) {
    Walker walker(room, actorLayer);
    return walker.Run();
}

}  // namespace models
