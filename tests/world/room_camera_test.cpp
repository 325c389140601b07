// The follow camera in every room of the generated world, through the game's own camera step.
// For a grid of player positions over each room's walkable floor and four facings, the camera is
// settled as a room entry settles it and then swung a full turn with A and with D; after every
// step it must keep clear of every drawn face of the room (walls, columns and their feet, posts,
// lintels, torches, floors), stand above a drawn floor and inside the room's walls, and see the
// player's chest past every drawn face. Faults are listed by room, position, facing and step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "engine/input.h"
#include "support/story_start.h"
#include "world_play.h"
#include "xfile/vector_math.h"
#include "xfile/xfile.h"

namespace {

using testenv::GameDriver;

// The camera keeps 0.2 from the walls of its layer; nearer than this to a drawn face, the view's
// front clipping would cut the face away.
constexpr float kClearance = 0.15f;
// The player's positions: a lattice over the room, a little under a unit apart, whose outer
// points touch the walls (radius 0.4 from the walls at 15).
constexpr float kLatticeEdge = 14.59f;
constexpr int kLatticePoints = 31;
// The settle of a room entry: the camera put down at (0, 1.5, 1) from the player and stepped this
// often (a settle ends early once a step leaves the camera where it was: every later step would
// repeat it).
constexpr int kSettleSteps = 1000;
// A swing ends after a full turn round the player, or when the camera no longer moves, or after
// this many steps (a free turn takes about 320).
constexpr int kSwingLimit = 1200;
constexpr float kFullTurn = 6.2831853f;

using Vec = xfile::Vector3;
using xfile::Cross;
using xfile::Dot;
using xfile::Length;

Vec FromD3D(const D3DVECTOR& v) {
    return {v.x, v.y, v.z};
}

struct Triangle {
    Vec a, b, c;
    Vec normal;  // as the mesh reports it: the side the face is seen from
    Vec lo, hi;  // bounds
};

// The closest point of a triangle to p (Ericson's regions), as the distance.
float DistanceToTriangle(Vec p, const Triangle& t) {
    const Vec ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return Length(ap);
    const Vec bp = p - t.b;
    const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return Length(bp);
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return Length(p - (t.a + ab * (d1 / (d1 - d3))));
    const Vec cp = p - t.c;
    const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return Length(cp);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return Length(p - (t.a + ac * (d2 / (d2 - d6))));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return Length(p - (t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)))));
    const float denom = 1 / (va + vb + vc);
    return Length(p - (t.a + ab * (vb * denom) + ac * (vc * denom)));
}

// Where the ray o + s d meets the triangle (either side), s >= 0; false when it does not.
bool RayHits(Vec o, Vec d, const Triangle& t, float* s) {
    const Vec e1 = t.b - t.a, e2 = t.c - t.a;
    const Vec p = Cross(d, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1 / det;
    const Vec q = o - t.a;
    const float u = Dot(q, p) * inv;
    if (u < 0 || u > 1) return false;
    const Vec r = Cross(q, e1);
    const float v = Dot(d, r) * inv;
    if (v < 0 || u + v > 1) return false;
    *s = Dot(e2, r) * inv;
    return *s >= 0;
}

// The room as it is drawn: the faces of the map's visible layer, kept in bins of one unit over
// x and z so that a test looks only at the faces near it.
class DrawnRoom {
public:
    static constexpr float kReach = 25.0f;
    static constexpr int kBins = 50;

    DrawnRoom() {
        bins_.resize(kBins * kBins);
        IDirect3DRMFaceArray* faces = nullptr;
        if (!g_mapMesh || FAILED(g_mapMesh->GetFaces(&faces))) return;
        for (DWORD i = 0; i < faces->GetSize(); ++i) {
            IDirect3DRMFace* face = nullptr;
            if (FAILED(faces->GetElement(i, &face)) || !face) continue;
            D3DVECTOR normal = {};
            face->GetNormal(&normal);
            std::vector<Vec> corners;
            for (int k = 0; k < face->GetVertexCount(); ++k) {
                D3DVECTOR v = {};
                face->GetVertex(static_cast<DWORD>(k), &v, nullptr);
                corners.push_back(FromD3D(v));
            }
            for (size_t k = 1; k + 1 < corners.size(); ++k)
                Add({corners[0], corners[k], corners[k + 1], FromD3D(normal), {}, {}});
            face->Release();
        }
        faces->Release();
        stamps_.assign(triangles_.size(), 0);
    }

    // The distance from p to the nearest face, or `r` when every face lies at least that far.
    float Distance(Vec p, float r) {
        const int stamp = NextStamp();
        float nearest = r;
        for (int i = BinOf(p.x - r); i <= BinOf(p.x + r); ++i)
            for (int k = BinOf(p.z - r); k <= BinOf(p.z + r); ++k)
                for (int n : bins_[static_cast<size_t>(i * kBins + k)]) {
                    if (!Fresh(n, stamp)) continue;
                    const Triangle& t = triangles_[static_cast<size_t>(n)];
                    if (p.x + nearest < t.lo.x || p.x - nearest > t.hi.x ||
                        p.y + nearest < t.lo.y || p.y - nearest > t.hi.y ||
                        p.z + nearest < t.lo.z || p.z - nearest > t.hi.z)
                        continue;
                    nearest = std::min(nearest, DistanceToTriangle(p, t));
                }
        return nearest;
    }

    // The first face the ray from o along d (a unit vector) meets within `length`: -1 when none.
    // The bins the ray crosses over x and z are visited in order, until a face is met before the
    // next bin begins.
    int FirstHit(Vec o, Vec d, float length, float* at = nullptr) {
        const int stamp = NextStamp();
        int best = -1;
        float nearest = length;
        int i = BinOf(o.x), k = BinOf(o.z);
        const int stepI = d.x > 0 ? 1 : -1, stepK = d.z > 0 ? 1 : -1;
        // The distances along the ray to the next bin edge in x and in z, and between edges.
        auto edge = [](float origin, float dir, int bin, int step) {
            if (dir == 0) return 1e30f;
            const float boundary = static_cast<float>(bin + (step > 0 ? 1 : 0)) - kReach;
            return (boundary - origin) / dir;
        };
        float nextX = edge(o.x, d.x, i, stepI), nextZ = edge(o.z, d.z, k, stepK);
        const float deltaX = d.x == 0 ? 1e30f : 1 / std::fabs(d.x);
        const float deltaZ = d.z == 0 ? 1e30f : 1 / std::fabs(d.z);
        for (;;) {
            for (int n : bins_[static_cast<size_t>(i * kBins + k)]) {
                if (!Fresh(n, stamp)) continue;
                float hit = 0;
                if (RayHits(o, d, triangles_[static_cast<size_t>(n)], &hit) && hit <= nearest) {
                    nearest = hit;
                    best = n;
                }
            }
            const float leave = std::min(nextX, nextZ);
            if (leave > nearest) break;
            if (nextX < nextZ) {
                i += stepI;
                nextX += deltaX;
            } else {
                k += stepK;
                nextZ += deltaZ;
            }
            if (i < 0 || k < 0 || i >= kBins || k >= kBins) break;
        }
        if (at) *at = nearest;
        return best;
    }

    const Triangle& At(int n) const { return triangles_[static_cast<size_t>(n)]; }

private:
    static int BinOf(float v) {
        return std::clamp(static_cast<int>(std::floor(v + kReach)), 0, kBins - 1);
    }
    void Add(Triangle t) {
        t.lo = {std::min({t.a.x, t.b.x, t.c.x}), std::min({t.a.y, t.b.y, t.c.y}),
                std::min({t.a.z, t.b.z, t.c.z})};
        t.hi = {std::max({t.a.x, t.b.x, t.c.x}), std::max({t.a.y, t.b.y, t.c.y}),
                std::max({t.a.z, t.b.z, t.c.z})};
        const int n = static_cast<int>(triangles_.size());
        triangles_.push_back(t);
        for (int i = BinOf(t.lo.x); i <= BinOf(t.hi.x); ++i)
            for (int k = BinOf(t.lo.z); k <= BinOf(t.hi.z); ++k)
                bins_[static_cast<size_t>(i * kBins + k)].push_back(n);
    }
    int NextStamp() { return ++stamp_; }
    bool Fresh(int n, int stamp) {
        int& s = stamps_[static_cast<size_t>(n)];
        if (s == stamp) return false;
        s = stamp;
        return true;
    }

    std::vector<Triangle> triangles_;
    std::vector<std::vector<int>> bins_;
    std::vector<int> stamps_;
    int stamp_ = 0;
};

// What is wrong with the camera at c for a player whose chest is at `chest`; "" when nothing.
// `clearance` is lowered to the distance to the nearest drawn face (up to 1) when that is less.
std::string CameraFault(DrawnRoom& room, Vec c, Vec chest, float* clearance) {
    char text[160];
    const float distance = room.Distance(c, 1.0f);
    *clearance = std::min(*clearance, distance);
    if (distance < kClearance) {
        std::snprintf(text, sizeof text, "%.3f from a drawn face", distance);
        return text;
    }
    // Above a drawn floor: straight down, the first face is one seen from above.
    const int floor = room.FirstHit(c, {0, -1, 0}, 100.0f);
    if (floor < 0 || room.At(floor).normal.y <= 0) return "not above a drawn floor";
    // Beyond the room's edge the camera must stand in a passage, walled on every side.
    if (std::fabs(c.x) > 15.0f || std::fabs(c.z) > 15.0f) {
        for (Vec d : {Vec{1, 0, 0}, Vec{-1, 0, 0}, Vec{0, 0, 1}, Vec{0, 0, -1}}) {
            const int wall = room.FirstHit(c, d, 60.0f);
            if (wall < 0 || Dot(room.At(wall).normal, d) >= 0) return "outside the room's walls";
        }
    }
    const Vec toChest = chest - c;
    const float sight = Length(toChest);
    float at = 0;
    const int blocking = room.FirstHit(c, toChest * (1 / sight), sight, &at);
    if (blocking >= 0) {
        const Vec p = c + toChest * (at / sight);
        std::snprintf(text, sizeof text, "the view of the player is blocked at (%.2f, %.2f, %.2f)",
                      p.x, p.y, p.z);
        return text;
    }
    return "";
}

// Where the player stands: on its floor, at its height there.
struct Standing {
    float x, y, z;
};

// Whether the player can stand at (x, z) coming from height *y, which becomes its height there.

bool StandsFree(float x, float z, float* y) {
    float h = *y;
    if (!FindFloorHeight(x, *y, z, kActorGroundTolerance, &g_actorFaces, &h)) return false;
    D3DVECTOR p = {x, h, z};
    if (PushOutOfWalls(&p, p, 0.4f, 0.4f, &g_actorFaces)) return false;
    *y = h;
    return true;
}

float LatticeAt(int i) {
    return -kLatticeEdge + 2 * kLatticeEdge * static_cast<float>(i) / (kLatticePoints - 1);
}

// Every lattice point of the room's actor floor that the player can reach from the room's
// centre: a step to a neighbour is taken in tenths, each of which must have floor under it and
// no wall within the player's radius.
std::vector<Standing> WalkableLattice() {
    std::vector<float> height(kLatticePoints * kLatticePoints, 0);
    std::vector<bool> seen(kLatticePoints * kLatticePoints, false);
    std::vector<Standing> out;
    const int centre = kLatticePoints / 2;
    float y = 100.0f;
    // The highest floor at the centre, where every room can be stood on.
    if (!FindFloorHeight(0, 1000.0f, 0, kActorGroundTolerance, &g_actorFaces, &y)) return out;
    std::vector<std::pair<int, int>> queue = {{centre, centre}};
    seen[static_cast<size_t>(centre * kLatticePoints + centre)] = true;
    height[static_cast<size_t>(centre * kLatticePoints + centre)] = y;
    for (size_t next = 0; next < queue.size(); ++next) {
        const auto [i, k] = queue[next];
        const float h = height[static_cast<size_t>(i * kLatticePoints + k)];
        out.push_back({LatticeAt(i), h, LatticeAt(k)});
        const int di[4] = {1, -1, 0, 0}, dk[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; ++d) {
            const int ni = i + di[d], nk = k + dk[d];
            if (ni < 0 || nk < 0 || ni >= kLatticePoints || nk >= kLatticePoints) continue;
            const size_t n = static_cast<size_t>(ni * kLatticePoints + nk);
            if (seen[n]) continue;
            float walked = h;
            bool free = true;
            for (int tenth = 1; tenth <= 10 && free; ++tenth) {
                const float t = static_cast<float>(tenth) / 10;
                free = StandsFree(LatticeAt(i) + (LatticeAt(ni) - LatticeAt(i)) * t,
                                  LatticeAt(k) + (LatticeAt(nk) - LatticeAt(k)) * t, &walked);
            }
            if (!free) continue;
            seen[n] = true;
            height[n] = walked;
            queue.push_back({ni, nk});
        }
    }
    return out;
}

// The frame z axes of the four facings (the model faces the other way).
constexpr D3DVECTOR kFacings[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
const char* const kFacingNames[] = {"facing -z", "facing -x", "facing +z", "facing +x"};

void PlacePlayer(const Standing& at, const D3DVECTOR& axis) {
    Actor& player = g_actors[0];
    player.action = kActIdle;
    player.input = 0;
    player.pos = player.prevPos = {at.x, at.y, at.z};
    player.frame->SetPosition(g_sceneFrame, at.x, at.y, at.z);
    player.frame->SetOrientation(g_sceneFrame, axis.x, axis.y, axis.z, 0, 1, 0);
}

bool SameState(const CameraBody& a, const CameraBody& b) {
    return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.pos.z == b.pos.z &&
           a.groundHeight == b.groundHeight;
}

// The settle of a room entry, from the camera put down behind the player.
void Settle() {
    g_actors[0].input = 0;
    g_cameraFrame->SetPosition(g_actors[0].frame, 0, 1.5f, 1.0f);
    g_cameraFrame->GetPosition(g_sceneFrame, &g_cameraBody.pos);
    g_cameraBody.prevPos = g_cameraBody.pos;
    for (int i = 0; i < kSettleSteps; ++i) {
        const CameraBody before = g_cameraBody;
        UpdateCamera(&g_cameraBody, &g_cameraFaces);
        if (i > 0 && SameState(before, g_cameraBody)) break;
    }
}

// Whether the settle's starting point, 1 behind the player, lies in the open for the camera's
// layer: seen from there along x and z, every wall of the layer met first shows its front. The
// game settles the camera only where the player stands clear of the walls (at an entrance, at
// the centre after an event); with the player's back against a wall or a column the point lies
// behind it or inside it, where the game never puts the camera down.
bool SettleStartsInTheOpen() {
    D3DVECTOR start = {};
    g_cameraFrame->SetPosition(g_actors[0].frame, 0, 1.5f, 1.0f);
    g_cameraFrame->GetPosition(g_sceneFrame, &start);
    const Vec o = FromD3D(start);
    for (Vec d : {Vec{1, 0, 0}, Vec{-1, 0, 0}, Vec{0, 0, 1}, Vec{0, 0, -1}}) {
        float nearest = 1e9f;
        Vec facing = {};
        for (int i = 0; i < g_cameraFaces.wallCount; ++i) {
            const CollisionFace& w = g_cameraFaces.walls[i];
            const Triangle t = {FromD3D(w.vertices[0]),
                                FromD3D(w.vertices[1]),
                                FromD3D(w.vertices[2]),
                                FromD3D(w.normal),
                                {},
                                {}};
            float s = 0;
            if (RayHits(o, d, t, &s) && s < nearest) {
                nearest = s;
                facing = t.normal;
            }
        }
        if (nearest < 1e9f && Dot(facing, d) > 0) return false;
    }
    return true;
}

float AngleRound(const Standing& at) {
    return std::atan2(g_cameraBody.pos.z - at.z, g_cameraBody.pos.x - at.x);
}

struct Fault {
    Standing at;
    int facing;
    std::string when, what;
    Vec camera;
};

// The path of a swing: the camera's positions step by step, kept in cells of half a unit so that
// a later swing can tell when it has come onto it.
class Trail {
public:
    static constexpr float kCell = 0.5f;
    static constexpr int kCells = 72;  // over -18..18

    Trail() : cells_(kCells * kCells) {}

    void Clear() {
        for (int cell : touched_)
            cells_[static_cast<size_t>(cell)].clear();
        touched_.clear();
        points_.clear();
    }

    void Add(Vec p) {
        points_.push_back(p);
        if (points_.size() < 2) return;
        const int n = static_cast<int>(points_.size()) - 2;
        const Vec a = points_[static_cast<size_t>(n)];
        for (int i = CellOf(std::min(a.x, p.x)); i <= CellOf(std::max(a.x, p.x)); ++i)
            for (int k = CellOf(std::min(a.z, p.z)); k <= CellOf(std::max(a.z, p.z)); ++k) {
                const int cell = i * kCells + k;
                if (cells_[static_cast<size_t>(cell)].empty()) touched_.push_back(cell);
                cells_[static_cast<size_t>(cell)].push_back(n);
            }
    }

    // Whether p lies within `reach` of the path.
    bool Near(Vec p, float reach) const {
        for (int i = CellOf(p.x - reach); i <= CellOf(p.x + reach); ++i)
            for (int k = CellOf(p.z - reach); k <= CellOf(p.z + reach); ++k)
                for (int n : cells_[static_cast<size_t>(i * kCells + k)]) {
                    const Vec a = points_[static_cast<size_t>(n)];
                    const Vec ab = points_[static_cast<size_t>(n) + 1] - a;
                    const float length = Dot(ab, ab);
                    float t = length > 0 ? Dot(p - a, ab) / length : 0;
                    t = std::clamp(t, 0.0f, 1.0f);
                    const Vec off = p - (a + ab * t);
                    if (Dot(off, off) < reach * reach) return true;
                }
        return false;
    }

private:
    static int CellOf(float v) {
        return std::clamp(static_cast<int>(std::floor(v / kCell)) + kCells / 2, 0, kCells - 1);
    }
    std::vector<std::vector<int>> cells_;
    std::vector<int> touched_;
    std::vector<Vec> points_;
};

// A swing that comes this near the path of an earlier swing of the same button round the same
// player goes on along it: the camera's step depends on where the camera stands and which way
// it moves, not on how it got there.
constexpr float kJoinReach = 0.01f;

class RoomCamera {
public:
    // For every position (those `where` accepts) and facing: the settle, then a full turn with A
    // and one with D from the settled camera. The first facing's turns are walked to the end; a
    // later facing's turn ends where it joins the path of the first one's.
    void Run(const std::function<bool(const Standing&)>& where = nullptr) {
        for (const Standing& at : WalkableLattice()) {
            if (where && !where(at)) continue;
            ++positions_;
            Vec chest = {};
            bool walked = false;
            for (Trail& trail : trails_)
                trail.Clear();
            for (int f = 0; f < 4; ++f) {
                PlacePlayer(at, kFacings[f]);
                if (f == 0) {
                    D3DVECTOR c = {};
                    g_playerBodyFrame->GetPosition(g_sceneFrame, &c);
                    chest = FromD3D(c);
                }
                if (!SettleStartsInTheOpen()) {
                    ++unsettled_;
                    continue;
                }
                Settle();
                if (!Check(at, f, chest, "settled")) continue;
                const CameraBody settled = g_cameraBody;
                Swing(at, f, chest, 0, walked);
                Restore(settled);
                Swing(at, f, chest, 1, walked);
                walked = true;
            }
        }
    }

    int Positions() const { return positions_; }
    int Unsettled() const { return unsettled_; }
    const std::vector<Fault>& Faults() const { return faults_; }
    long Steps() const { return steps_; }
    // The nearest the camera came to a drawn face.
    float Clearance() const { return clearance_; }

private:
    bool Check(const Standing& at, int facing, Vec chest, const std::string& when) {
        const Vec c = FromD3D(g_cameraBody.pos);
        std::string what = CameraFault(drawn_, c, chest, &clearance_);
        if (what.empty()) return true;
        faults_.push_back({at, facing, when, what, c});
        return false;
    }

    // The camera as the settle left it: its record, and its frame placed and turned as the last
    // step of the settle placed and turned it.
    static void Restore(const CameraBody& settled) {
        g_cameraBody = settled;
        g_cameraFrame->SetPosition(g_sceneFrame, settled.pos.x, settled.pos.y, settled.pos.z);
        g_cameraAnchorFrame->SetPosition(g_actors[0].frame, 0, 2.0f, 0);
        g_cameraFrame->LookAt(g_cameraAnchorFrame, g_sceneFrame, D3DRMCONSTRAIN_Z);
    }

    // `which` 0 swings with A, 1 with D. Until `joinable`, the path is written down; after it, the
    // swing ends on joining the written path.
    void Swing(const Standing& at, int facing, Vec chest, int which, bool joinable) {
        static const char* const kNames[] = {"swung with A", "swung with D"};
        Trail& trail = trails_[which];
        g_actors[0].input = which == 0 ? kInputA : kInputD;
        float swept = 0;
        float last = AngleRound(at);
        if (!joinable) trail.Add(FromD3D(g_cameraBody.pos));
        for (int step = 1; step <= kSwingLimit; ++step) {
            const CameraBody before = g_cameraBody;
            UpdateCamera(&g_cameraBody, &g_cameraFaces);
            ++steps_;
            const Vec c = FromD3D(g_cameraBody.pos);
            if (!Check(at, facing, chest,
                       std::string(kNames[which]) + ", step " + std::to_string(step)))
                break;
            if (joinable && trail.Near(c, kJoinReach)) break;
            if (!joinable) trail.Add(c);
            // Stuck: every later step would repeat this one.
            if (SameState(before, g_cameraBody)) break;
            const float angle = AngleRound(at);
            float turn = angle - last;
            if (turn > 3.1415927f) turn -= kFullTurn;
            if (turn < -3.1415927f) turn += kFullTurn;
            swept += turn;
            last = angle;
            if (std::fabs(swept) >= kFullTurn) break;
        }
        g_actors[0].input = 0;
    }

    DrawnRoom drawn_;
    Trail trails_[2];
    int positions_ = 0;
    int unsettled_ = 0;
    long steps_ = 0;
    float clearance_ = 1.0f;
    std::vector<Fault> faults_;
};

std::string Describe(int room, const std::vector<Fault>& faults) {
    std::string out =
        "room " + std::to_string(room) + ": " + std::to_string(faults.size()) + " faults\n";
    size_t shown = 0;
    for (const Fault& f : faults) {
        if (++shown > 40) break;
        char line[400];
        std::snprintf(line, sizeof line,
                      "  player at (%.2f, %.2f, %.2f) %s, %s: camera at (%.2f, %.2f, %.2f) %s\n",
                      f.at.x, f.at.y, f.at.z, kFacingNames[f.facing], f.when.c_str(), f.camera.x,
                      f.camera.y, f.camera.z, f.what.c_str());
        out += line;
    }
    return out;
}

// Room 1 changed on purpose: the check, run for the positions `where` accepts, names what it
// finds wrong.
std::vector<Fault> CheckRoomOne(const std::function<void(const testenv::ScratchDir&)>& change,
                                const std::function<bool(const Standing&)>& where) {
    testenv::GameOptions options;
    options.beforeStart = [&](const testenv::ScratchDir& data, host::TestHost&) { change(data); };
    GameDriver game(options);
    EXPECT_TRUE(testenv::PlayIntoField(game));
    g_currentCell = g_previousCell = world::CellOf(1);
    LoadMap(0);
    RoomCamera check;
    check.Run(where);
    EXPECT_GT(check.Positions(), 50);
    return check.Faults();
}

bool AnyFault(const std::vector<Fault>& faults, const std::string& what) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const Fault& f) { return f.what.find(what) != std::string::npos; });
}

// A square pillar of side 2 at (x, z), from the floor to 7.5, added to a room's visible mesh.
std::string WithPillar(const std::string& text, float x, float z) {
    xfile::File file;
    EXPECT_EQ(xfile::Read(text, file), xfile::ReadResult::kOk);
    xfile::Mesh& mesh = file.meshes.at(0);
    const float x0 = x - 1, x1 = x + 1, z0 = z - 1, z1 = z + 1, y0 = 0, y1 = 7.5f;
    // Each side clockwise as seen from outside.
    const Vec sides[][4] = {
        {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}},
        {{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}},
        {{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}},
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}},
        {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}},
    };
    for (const auto& quad : sides) {
        const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        for (const Vec& v : quad) {
            mesh.vertices.push_back(v);
            if (!mesh.textureCoords.empty()) mesh.textureCoords.push_back({0, 0});
        }
        mesh.faces.push_back({base, base + 1, base + 2, base + 3});
        if (!mesh.normalFaces.empty()) {
            const uint32_t n = static_cast<uint32_t>(mesh.normals.size());
            mesh.normals.push_back(xfile::Normalize(Cross(quad[1] - quad[0], quad[2] - quad[0])));
            mesh.normalFaces.push_back({n, n, n, n});
        }
        if (!mesh.faceMaterials.empty()) mesh.faceMaterials.push_back(0);
    }
    return xfile::Write(file);
}

TEST(CameraCheck, FindsTheCameraInADrawnColumnItsLayerLeavesOut) {
    // Room 50's camera layer is room 1's without the corner columns.
    const std::vector<Fault> faults = CheckRoomOne(
        [](const testenv::ScratchDir& data) {
            data.Write("obj/map/06/01_c", data.Read("obj/map/06/50_c"));
        },
        [](const Standing& at) { return at.x > 7 && at.z > 7; });  // round one corner
    EXPECT_TRUE(AnyFault(faults, "the view of the player is blocked")) << Describe(1, faults);
    EXPECT_TRUE(std::all_of(faults.begin(), faults.end(), [](const Fault& f) {
        return std::fabs(f.camera.x) > 13 && std::fabs(f.camera.z) > 13;
    })) << Describe(1, faults);
}

TEST(CameraCheck, FindsAPillarBetweenTheCameraAndThePlayer) {
    const std::vector<Fault> faults = CheckRoomOne(
        [](const testenv::ScratchDir& data) {
            data.Write("obj/map/06/01", WithPillar(data.Read("obj/map/06/01"), 0, 6));
        },
        [](const Standing& at) { return std::fabs(at.x) < 4 && at.z > 2 && at.z < 10; });
    EXPECT_TRUE(AnyFault(faults, "the view of the player is blocked")) << Describe(1, faults);
    EXPECT_TRUE(AnyFault(faults, "from a drawn face")) << Describe(1, faults);
}

// Rooms are checked eight to a test (each test starts the game once), and each room's faults are
// listed by position. The sanitizer build checks two rooms: a level one with columns and a
// passage, and the climb of room 76.
#if defined(__SANITIZE_ADDRESS__)
#define ROOM_CAMERA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROOM_CAMERA_SANITIZED 1
#endif
#endif

// A group of rooms, named by its first room.
std::vector<int> RoomsFrom(int first) {
#ifdef ROOM_CAMERA_SANITIZED
    return {first};
#else
    std::vector<int> rooms;
    for (int room = first; room < first + 8 && room <= 79; ++room)
        rooms.push_back(room);
    return rooms;
#endif
}

std::vector<int> Groups() {
#ifdef ROOM_CAMERA_SANITIZED
    return {1, 76};
#else
    return {1, 9, 17, 25, 33, 41, 49, 57, 65, 73};
#endif
}

class CameraInRoom : public ::testing::TestWithParam<int> {};

TEST_P(CameraInRoom, StaysClearOfTheDrawnRoomAndSeesThePlayer) {
    GameDriver game;
    ASSERT_TRUE(testenv::PlayIntoField(game));
    for (int room : RoomsFrom(GetParam())) {
        SCOPED_TRACE("room " + std::to_string(room));
        const int cell = world::CellOf(room);
        ASSERT_GE(cell, 0);
        g_currentCell = g_previousCell = cell;
        LoadMap(room - 1);
        RoomCamera check;
        check.Run();
        std::printf(
            "room %d: %d positions, %d settles with the player's back to a wall left out, "
            "%ld swing steps, nearest drawn face %.3f\n",
            room, check.Positions(), check.Unsettled(), check.Steps(), check.Clearance());
        EXPECT_GT(check.Positions(), 800);
        EXPECT_TRUE(check.Faults().empty()) << Describe(room, check.Faults());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, CameraInRoom, testing::ValuesIn(Groups()),
                         [](const testing::TestParamInfo<int>& info) {
                             const std::vector<int> rooms = RoomsFrom(info.param);
                             return "Rooms" + std::to_string(rooms.front()) + "To" +
                                    std::to_string(rooms.back());
                         });

}  // namespace
