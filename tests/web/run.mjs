// The web build in an emulated landscape phone: Debian's chromium (WebGL2 through SwiftShader)
// driven by playwright-core. Every check reads the game through the page's read-only hook.
//   node tests/web/run.mjs <site folder> <screenshot folder> [name filter]
// With TB_DESKTOP_BINARY set to turnbuckle-desktop, the fight's tick measured in the page is
// also measured natively (under xvfb-run, after the browser has closed) and the ratio printed:
// a measurement, never a check.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { serve } from "../../tools/web-serve.mjs";

const [site, shots, only] = process.argv.slice(2);
if (!site || !shots) {
    console.error("usage: node run.mjs <site folder> <screenshot folder> [name filter]");
    process.exit(2);
}
mkdirSync(shots, { recursive: true });

const PHONE = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const CHECK_SECONDS = 480; // the longest a check may take: a whole match under a software GPU
const PUNCHES = ["Jab", "Cross", "Hook", "Uppercut", "Chop"];
const OPENING = ["onClickNo", "SettingBack", "Play", "OnSelect", "Easy"];
const ENTRY = "CutSceneManager_Dance";
const STAGING = ["DoneFight", "LetsFight", "OnSkip"];
const TICK_PLAY_SECONDS = 10; // the fight's tick is timed over this much play after the bell
const THROTTLE = 4;           // a phone core's speed: the CPU slowed this many times
const FIRST_VISIT_BYTES = 500 * 1000; // the most a first visit may bring over the wire
const measured = {};          // what the checks measured, printed at the end
// Every answer the project's server gives, as { path, status, bytes }; a check empties it.
const served = [];

function chromiumPath() {
    for (const name of ["chromium", "chromium-browser"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
        } catch {}
    }
    throw new Error("chromium is not on PATH");
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A page with its console watched: any error line or uncaught exception fails the check.
async function openPhone(browser, options = {}) {
    const context = await browser.newContext({ ...PHONE, ...options });
    const page = await context.newPage();
    const problems = [];
    page.on("console", (m) => { if (m.type() === "error") problems.push("console: " + m.text()); });
    page.on("pageerror", (e) => problems.push("page error: " + e.message));
    page.on("crash", () => problems.push("the page crashed"));
    const cdp = await context.newCDPSession(page);
    return { context, page, problems, cdp };
}

const state = (page) => page.evaluate(() => window.turnbuckle.state());

async function until(page, what, test, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < end) {
        last = await state(page);
        if (last && test(last))
            return last;
        await sleep(100);
    }
    throw new Error(`waited ${seconds} s for ${what}; last seen: ${JSON.stringify(last && { ...last, buttons: last.buttons.map((b) => b.call) })}`);
}

// Fingers on the screen at once, as the phone reports them (CSS pixels).
async function touch(cdp, type, points) {
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}
async function tapAt(cdp, [x, y]) {
    await touch(cdp, "touchStart", [[x, y]]);
    await sleep(60);
    await touch(cdp, "touchEnd", []);
}

function button(s, call, arg) {
    return s.buttons.find((b) => b.call === call && (arg === undefined || b.int === arg || b.string === arg));
}
async function tapCall(t, call, arg, seconds = 20) {
    const s = await until(t.page, `a button calling ${call}`, (s) => button(s, call, arg), seconds);
    await tapAt(t.cdp, button(s, call, arg).at);
    return s;
}

async function startGame(t, query = "") {
    await t.page.goto(t.url + query);
    await t.page.waitForFunction(() => window.turnbuckle.readyAt !== null, null, { timeout: 30000 });
    await t.page.screenshot({ path: join(shots, "tap-to-start.png") });
    await t.page.touchscreen.tap(457, 206);
    await t.page.waitForFunction(() => window.turnbuckle.firstFrameAt !== null, null, { timeout: 30000 });
}

// The service worker has kept the game and controls the page.
async function keptForOffline(page) {
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i)
            await new Promise((done) => setTimeout(done, 100));
    });
}

async function toMainMenu(t) {
    await until(t.page, "the splash", (s) => s.scene === "Splash");
    await t.page.screenshot({ path: join(shots, "splash.png") });
    await until(t.page, "the privacy notice", (s) => button(s, "onclickAgree"));
    await t.page.screenshot({ path: join(shots, "privacy.png") });
    await tapCall(t, "onclickAgree");
    await until(t.page, "the main menu", (s) => s.scene === "MainMenu");
}

// From the main menu through the wrestler, mode and level screens and the line-up to the bell.
async function toFight(t) {
    for (;;) {
        const s = await state(t.page);
        if (s.scene === "GamePlay")
            break;
        const next = s.scene === "Level Selection" ? button(s, "SelectedLevel", 1) : OPENING.map((c) => button(s, c)).find(Boolean);
        if (next)
            await tapAt(t.cdp, next.at);
        await sleep(700);
    }
    let entryChosen = false;
    for (;;) {
        const s = await until(t.page, "the line-up or the fight", (s) => s.joystick || button(s, ENTRY) || STAGING.some((c) => button(s, c)), 90);
        if (s.joystick && button(s, "PunchFunc") && s.player && s.player.state === "Locomotion")
            return s;
        const next = (!entryChosen && button(s, ENTRY)) || STAGING.map((c) => button(s, c)).find(Boolean);
        entryChosen ||= next && next.call === ENTRY;
        if (next)
            await tapAt(t.cdp, next.at);
        await sleep(700);
    }
}

// The fight's tick over the first seconds of play after the bell: its milliseconds a frame,
// the game's whole work a frame on the page's main thread (tick and draw calls), and the game
// time a frame ticked (a slow page's frames tick more fixed steps each).
async function fightTick(page, seconds) {
    const times = () => page.evaluate(() => window.turnbuckle.frameTimes());
    const a = await times();
    const wallStart = Date.now();
    let b = a;
    while (b.playedSeconds - a.playedSeconds < seconds) {
        await sleep(200);
        b = await times();
    }
    const frames = b.frames - a.frames;
    return {
        frames,
        fps: frames / ((Date.now() - wallStart) / 1000),
        msPerFrame: 1000 * (b.tickSeconds - a.tickSeconds) / frames,
        mainMsPerFrame: 1000 * (b.tickSeconds - a.tickSeconds + b.drawSeconds - a.drawSeconds) / frames,
        tickSeconds: Math.min((b.playedSeconds - a.playedSeconds) / frames, 0.1),
    };
}

// The same play natively: turnbuckle-desktop's frame benchmark under a virtual X server, as
// many frames from the bell at the same ticks; its tick's mean, milliseconds.
function nativeTick(binary, frames, tickSeconds) {
    const out = execFileSync("xvfb-run", ["-a", "-s", "-screen 0 1280x720x24", binary, "--bench-frames", String(frames),
                                          "--bench-tick", tickSeconds.toFixed(4), "--size", "1280x720"],
                             { timeout: 300000, stdio: ["ignore", "pipe", "pipe"] }).toString();
    const row = out.match(/bench: tick +([\d.]+) +([\d.]+) +([\d.]+) +([\d.]+)/);
    if (!row)
        throw new Error("the frame benchmark printed no tick:\n" + out);
    return Number(row[3]);
}

function printTickRatio() {
    if (measured.firstVisit)
        console.log(`first visit: ${measured.firstVisit}`);
    if (!measured.web)
        return;
    const w = measured.web;
    if (measured.throttled)
        console.log(`main thread: ${w.mainMsPerFrame.toFixed(2)} ms a fight frame (tick and draw calls), ` +
                    `${measured.throttled.mainMsPerFrame.toFixed(2)} ms with the CPU slowed ${THROTTLE}x ` +
                    `(tick ${measured.throttled.msPerFrame.toFixed(2)} ms; goal: 4 ms or less)`);
    console.log(`tick: web ${w.msPerFrame.toFixed(3)} ms a frame under SwiftShader (${w.frames} frames from the bell at ` +
                `${w.fps.toFixed(1)} a second, each ticking ${(1000 * w.tickSeconds).toFixed(1)} ms of play)`);
    const binary = process.env.TB_DESKTOP_BINARY;
    if (!binary) {
        console.log("tick: the native tick is not measured (TB_DESKTOP_BINARY names turnbuckle-desktop)");
        return;
    }
    try {
        const native = nativeTick(binary, w.frames, w.tickSeconds);
        console.log(`tick: native ${native.toFixed(3)} ms a frame (the same frames and ticks, turnbuckle-desktop --bench-frames); ` +
                    `the web tick takes ${(w.msPerFrame / native).toFixed(2)}x the native one (goal: 2x or better)`);
    } catch (e) {
        console.log(`tick: the native tick could not be measured: ${String(e.message || e).split("\n")[0]}`);
    }
}

const moved = (a, b) => Math.hypot(a.position[0] - b.position[0], a.position[2] - b.position[2]);

async function punchSeen(page, seconds) {
    try {
        await until(page, "a punch", (s) => s.player && PUNCHES.includes(s.player.state), seconds);
        return true;
    } catch {
        return false;
    }
}

const checks = {
    async "the page starts: tap to start, splash, privacy notice, main menu, no console error"(t) {
        await startGame(t);
        await toMainMenu(t);
        await t.page.screenshot({ path: join(shots, "main-menu.png") });
        await sleep(500);
        if (t.problems.length)
            throw new Error(t.problems.join("\n"));
    },

    async "taps walk to a fight; the punch button punches, the joystick walks, both at once"(t) {
        await startGame(t);
        await toMainMenu(t);
        const ready = await toFight(t);
        await t.page.screenshot({ path: join(shots, "fight.png") });

        await tapCall(t, "PunchFunc");
        if (!(await punchSeen(t.page, 2)))
            throw new Error("a tap on the punch button made no punch");
        await t.page.screenshot({ path: join(shots, "punch.png") });
        await until(t.page, "the stance again", (s) => s.player.state === "Locomotion", 5);

        const pad = ready.joystick;
        const before = (await state(t.page)).player;
        await touch(t.cdp, "touchStart", [pad]);
        for (let i = 1; i <= 6; ++i) {
            await touch(t.cdp, "touchMove", [[pad[0], pad[1] - 10 * i]]);
            await sleep(30);
        }
        await sleep(1200);
        const walked = (await state(t.page)).player;
        await t.page.screenshot({ path: join(shots, "walk.png") });
        if (moved(before, walked) < 0.2)
            throw new Error(`the joystick held forward moved the fighter ${moved(before, walked).toFixed(2)} m`);

        // The joystick stays held while a second finger presses punch.
        const punch = button(await state(t.page), "PunchFunc").at;
        const held = [pad[0], pad[1] - 60];
        await touch(t.cdp, "touchStart", [pad]);
        for (let i = 1; i <= 6; ++i) {
            await touch(t.cdp, "touchMove", [[pad[0], pad[1] - 10 * i]]);
            await sleep(30);
        }
        await sleep(300);
        await touch(t.cdp, "touchStart", [held, punch]);
        const both = await punchSeen(t.page, 2);
        // A landed punch pauses the fighter's steps for a moment, so the stick is read, not the
        // walk: it must still push forward while the other finger punches.
        const whilePunching = await state(t.page);
        await touch(t.cdp, "touchEnd", [held]);
        await touch(t.cdp, "touchEnd", []);
        if (!both)
            throw new Error("punch with the joystick held made no punch");
        if (!whilePunching.stick || whilePunching.stick[1] < 0.3)
            throw new Error(`the joystick let go while the punch was held (stick ${JSON.stringify(whilePunching.stick)})`);
        if (t.problems.length)
            throw new Error(t.problems.join("\n"));
    },

    async "the coach teaches by touch: the walk at the bell, then the strike, each gone once done and kept"(t) {
        await startGame(t);
        await toMainMenu(t);
        const ready = await toFight(t);
        const WALK = "Walk to him: drag the stick";
        const STRIKE = "Tap PUNCH or KICK";
        await until(t.page, "the coach's walk", (s) => s.coach === WALK, 5);
        await t.page.screenshot({ path: join(shots, "coach.png") });

        // The stick held forward until the coach asks for a strike.
        const pad = ready.joystick;
        await touch(t.cdp, "touchStart", [pad]);
        for (let i = 1; i <= 6; ++i) {
            await touch(t.cdp, "touchMove", [[pad[0], pad[1] - 10 * i]]);
            await sleep(30);
        }
        const near = await until(t.page, "the coach's strike", (s) => s.coach === STRIKE, 10);
        await touch(t.cdp, "touchEnd", []);
        if (near.coach === WALK)
            throw new Error("the walk's prompt stayed after the stick walked");
        await t.page.screenshot({ path: join(shots, "coach-strike.png") });
        await tapCall(t, "PunchFunc");
        await until(t.page, "the strike's prompt gone", (s) => s.coach !== STRIKE, 3);
        const learned = await t.page.evaluate(() => localStorage.getItem("turnbuckle.prefs"));
        if (!learned || !learned.includes("CoachLearned"))
            throw new Error("what the player learned was not kept in the browser's storage");
        if (t.problems.length)
            throw new Error(t.problems.join("\n"));
    },

    async "a whole match: the test's taps open it, the built-in player fights it to the result; the store survives a reload"(t) {
        await startGame(t, "?autoplay");
        await toMainMenu(t);
        await toFight(t);
        measured.web = await fightTick(t.page, TICK_PLAY_SECONDS);
        await t.cdp.send("Emulation.setCPUThrottlingRate", { rate: THROTTLE });
        measured.throttled = await fightTick(t.page, TICK_PLAY_SECONDS / 2);
        await t.cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
        const end = await until(t.page, "the result panel", (s) => s.won || s.lost, 420);
        await t.page.screenshot({ path: join(shots, end.won ? "won.png" : "lost.png") });
        const saved = await t.page.evaluate(() => localStorage.getItem("turnbuckle.prefs"));
        if (!saved)
            throw new Error("nothing was written to browser storage");
        await t.page.reload();
        await t.page.waitForFunction(() => window.turnbuckle.readyAt !== null, null, { timeout: 30000 });
        await t.page.touchscreen.tap(457, 206);
        await t.page.waitForFunction(() => window.turnbuckle.firstFrameAt !== null, null, { timeout: 30000 });
        const back = await until(t.page, "the game after the reload", (s) => s.scene !== "", 10);
        if (back.coins !== end.coins)
            throw new Error(`the coins were ${end.coins} before the reload and ${back.coins} after`);
        if (await t.page.evaluate(() => localStorage.getItem("turnbuckle.prefs")) !== saved)
            throw new Error("the store changed by reloading alone");
    },

    async "a first visit brings the game once, compressed; the page draws at the screen's full density"(t) {
        served.length = 0;
        await startGame(t);
        await keptForOffline(t.page);
        await sleep(1000);
        const perFile = {};
        let bytes = 0;
        for (const answer of served) {
            (perFile[answer.path] ||= []).push(answer.status);
            bytes += answer.bytes;
        }
        measured.firstVisit = `${bytes} bytes over the wire in ${served.length} answers: ` +
            Object.entries(perFile).map(([path, statuses]) => `${path} ${statuses.join("+")}`).join(", ");
        const twice = Object.entries(perFile).filter(([, statuses]) => statuses.length > 1).map(([path]) => path);
        if (twice.length)
            throw new Error(`fetched more than once: ${twice.join(", ")} (${measured.firstVisit})`);
        if (bytes > FIRST_VISIT_BYTES)
            throw new Error(`the first visit brought ${bytes} bytes, more than ${FIRST_VISIT_BYTES}`);
        for (const needed of ["/", "/turnbuckle.js", "/turnbuckle.wasm"])
            if (!perFile[needed])
                throw new Error(`${needed} was never fetched (${measured.firstVisit})`);
        const canvas = await t.page.evaluate(() => {
            const c = document.getElementById("canvas");
            return { width: c.width, css: c.clientWidth, ratio: devicePixelRatio };
        });
        if (canvas.width !== Math.round(canvas.css * canvas.ratio))
            throw new Error(`the canvas is ${canvas.width} pixels wide for ${canvas.css} CSS pixels at ratio ${canvas.ratio}`);
    },

    async "portrait mid-fight pauses the fight; turning back shows the pause panel"(t) {
        await startGame(t);
        await toMainMenu(t);
        await toFight(t);
        await t.page.setViewportSize({ width: 412, height: 915 });
        await until(t.page, "the fight paused in portrait", (s) => s.timeScale === 0, 5);
        const covered = await state(t.page);
        await sleep(1500);
        const later = await state(t.page);
        if (later.timeScale !== 0 || later.enemy.health !== covered.enemy.health || later.player.health !== covered.player.health ||
            moved(covered.enemy, later.enemy) > 0.01)
            throw new Error(`the fight went on behind the turn screen: ${JSON.stringify({ covered, later })}`);
        await t.page.screenshot({ path: join(shots, "portrait-fight.png") });
        await t.page.setViewportSize(PHONE.viewport);
        const back = await until(t.page, "the pause panel", (s) => button(s, "onResume"), 5);
        if (back.timeScale !== 0)
            throw new Error("the fight runs again before the player resumes it");
        await t.page.screenshot({ path: join(shots, "portrait-then-landscape.png") });
    },

    async "EXIT then YES leaves to a page that starts the game again, and changes no setting"(t) {
        await startGame(t);
        await toMainMenu(t);
        await tapCall(t, "OnSetting");
        await tapCall(t, "MusicOff");
        await tapCall(t, "SettingBack");
        await until(t.page, "the main menu again", (s) => button(s, "onClickExit"));
        const before = await t.page.evaluate(() => localStorage.getItem("turnbuckle.prefs"));
        await tapCall(t, "onClickExit");
        await tapCall(t, "onClickYes");
        await t.page.waitForURL(/goodbye\.html$/, { timeout: 10000 });
        await t.page.screenshot({ path: join(shots, "goodbye.png") });
        const after = await t.page.evaluate(() => localStorage.getItem("turnbuckle.prefs"));
        if (after !== before)
            throw new Error("leaving changed the store");
        await t.page.locator("#again").tap();
        await t.page.waitForFunction(() => window.turnbuckle && window.turnbuckle.readyAt !== null, null, { timeout: 30000 });
        await t.page.touchscreen.tap(457, 206);
        await until(t.page, "the game again, at the splash", (s) => s.scene === "Splash", 20);
        if (t.problems.length)
            throw new Error(t.problems.join("\n"));
    },

    async "PRIVACY opens the site's own policy page; SHARE hands the address to the share sheet"(t) {
        await t.page.addInitScript(() => {
            navigator.share = (data) => {
                window.shared = data;
                return Promise.resolve();
            };
        });
        await startGame(t);
        await toMainMenu(t);
        const [policy] = await Promise.all([t.context.waitForEvent("page", { timeout: 10000 }), tapCall(t, "Privacy")]);
        await policy.waitForLoadState();
        if (!policy.url().endsWith("/privacy.html") || !(await policy.title()).includes("privacy"))
            throw new Error(`PRIVACY opened ${policy.url()} (${await policy.title()})`);
        await policy.close();
        await tapCall(t, "Share");
        await t.page.waitForFunction(() => window.shared, null, { timeout: 5000 });
        const shared = await t.page.evaluate(() => window.shared);
        if (!/^https:\/\//.test(shared.url) || !shared.title)
            throw new Error(`SHARE handed ${JSON.stringify(shared)} to the share sheet`);
    },

    async "the training room by touch: MODES, TRAINING, a prop on demand, a punch on the dummy, BACK"(t) {
        await startGame(t);
        await toMainMenu(t);
        await tapCall(t, "ModeSelecion");
        await until(t.page, "the mode screen", (s) => s.scene === "Modes Selection");
        await tapCall(t, "Training");
        const room = await until(t.page, "the training room's bell",
            (s) => s.scene === "Training" && s.joystick && button(s, "PunchFunc") && s.player && s.player.state === "Locomotion", 30);
        const full = room.enemy.health;
        await tapCall(t, "GoTo", "Chair");
        await until(t.page, "the fighters at the chair", (s) => button(s, "ChairTableAttack", "Player"), 5);
        await tapCall(t, "PunchFunc");
        if (!(await punchSeen(t.page, 2)))
            throw new Error("a tap on the punch button made no punch in the training room");
        await sleep(800);
        await t.page.screenshot({ path: join(shots, "training.png") });
        const after = await state(t.page);
        if (after.enemy.health !== full)
            throw new Error(`the dummy stands at ${after.enemy.health} health after the blow, not refilled to ${full}`);
        await tapCall(t, "Dummy");
        await tapCall(t, "Back");
        await until(t.page, "the mode screen again", (s) => s.scene === "Modes Selection", 5);
    },

    async "portrait shows the turn screen"(t) {
        await t.page.setViewportSize({ width: 412, height: 915 });
        await t.page.goto(t.url);
        const shown = await t.page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
        await t.page.screenshot({ path: join(shots, "portrait.png") });
        if (!shown)
            throw new Error("no turn screen in portrait");
    },

    async "a hidden tab pauses the fight"(t) {
        await startGame(t);
        await toMainMenu(t);
        await toFight(t);
        await t.page.evaluate(() => {
            Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
            Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
            document.dispatchEvent(new Event("visibilitychange"));
        });
        await sleep(300);
        await t.page.evaluate(() => {
            Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
            Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
            document.dispatchEvent(new Event("visibilitychange"));
        });
        await until(t.page, "the pause panel", (s) => s.timeScale === 0 && button(s, "onResume"), 5);
        await t.page.screenshot({ path: join(shots, "paused.png") });
    },

    async "offline after the first visit, a reload still starts the game"(t) {
        await startGame(t);
        await keptForOffline(t.page);
        await t.context.setOffline(true);
        await t.page.reload();
        await t.page.waitForFunction(() => window.turnbuckle.readyAt !== null, null, { timeout: 30000 });
        await t.page.touchscreen.tap(457, 206);
        await until(t.page, "the splash, offline", (s) => s.scene === "Splash");
        await t.page.screenshot({ path: join(shots, "offline.png") });
    },
};

// The saved progress where the page meets the browser's storage: two tabs, a storage that
// refuses writes (a full quota), a damaged copy.
const STORE = "turnbuckle.prefs";
const NO_STORAGE = "This browser keeps no saved progress here (private mode?): the game plays on without saving.";

// One key of a stored copy ("Music" -> "Off"), or undefined.
function storedValue(text, key) {
    for (const line of (text || "").split("\n")) {
        const [type, k, value] = line.split("\t");
        if ((type === "i" || type === "s") && k === key)
            return value;
    }
    return undefined;
}
const copyOf = (page, key = STORE) => page.evaluate((k) => localStorage.getItem(k), key);
async function untilStored(page, key, value, copy = STORE) {
    const end = Date.now() + 10000;
    while (Date.now() < end) {
        if (storedValue(await copyOf(page, copy), key) === value)
            return;
        await sleep(100);
    }
    throw new Error(`${copy} never held ${key} = ${value}; it holds ${JSON.stringify(await copyOf(page, copy))}`);
}
async function setSwitch(t, call) {
    await tapCall(t, "OnSetting");
    await tapCall(t, call);
    await tapCall(t, "SettingBack");
}
async function restart(t) {
    await t.page.reload();
    await t.page.waitForFunction(() => window.turnbuckle.readyAt !== null, null, { timeout: 30000 });
    await t.page.touchscreen.tap(457, 206);
    await t.page.waitForFunction(() => window.turnbuckle.firstFrameAt !== null, null, { timeout: 30000 });
}
const notices = (page) => page.evaluate(() => window.turnbuckle.notices);
async function untilNotice(page, text) {
    await page.waitForFunction((t) => window.turnbuckle.notices.includes(t), text, { timeout: 10000 }).catch(async () => {
        throw new Error(`no notice "${text}"; the page said ${JSON.stringify(await notices(page))}`);
    });
    if (await page.evaluate(() => document.getElementById("notice").classList.contains("hidden")))
        throw new Error(`the notice "${text}" is not shown`);
}
// Storage with a quota the test sets (window.quota, in characters of keys and values) for
// the store's copies: past it a write throws as a full browser storage does.
async function withQuota(page) {
    await page.addInitScript(() => {
        const setItem = Storage.prototype.setItem;
        window.quota = Infinity;
        Storage.prototype.setItem = function (key, value) {
            if (this === window.localStorage && key.startsWith("turnbuckle.prefs")) {
                let used = 0;
                for (let i = 0; i < this.length; ++i) {
                    const k = this.key(i);
                    if (k !== key)
                        used += k.length + this.getItem(k).length;
                }
                if (used + key.length + String(value).length > window.quota)
                    throw new DOMException("the test's quota is full", "QuotaExceededError");
            }
            return setItem.call(this, key, value);
        };
    });
}

// The notice's box on the page now (CSS pixels), and what lay under it before it showed: the
// brightest and darkest channel of a screenshot taken without it, over the box and a margin.
async function underNotice(t, show) {
    const before = await t.page.screenshot({ scale: "css" });
    await t.page.evaluate(show);
    const box = await t.page.evaluate(() => {
        const r = document.getElementById("notice").getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    const seen = await t.page.evaluate(async ([png, b]) => {
        const picture = new Image();
        picture.src = "data:image/png;base64," + png;
        await picture.decode();
        const c = document.createElement("canvas");
        c.width = picture.width;
        c.height = picture.height;
        const g = c.getContext("2d");
        g.drawImage(picture, 0, 0);
        const x = Math.max(0, Math.floor(b.x) - 4), y = Math.max(0, Math.floor(b.y) - 4);
        const w = Math.min(c.width - x, Math.ceil(b.width) + 8), h = Math.min(c.height - y, Math.ceil(b.height) + 8);
        const d = g.getImageData(x, y, w, h).data;
        let brightest = 0, darkest = 255;
        for (let i = 0; i < d.length; i += 4) {
            const v = Math.max(d[i], d[i + 1], d[i + 2]);
            brightest = Math.max(brightest, v);
            darkest = Math.min(darkest, v);
        }
        return { brightest, darkest };
    }, [before.toString("base64"), box]);
    return { box, ...seen };
}

const storageChecks = {
    async "a notice on the main menu covers no title, button or control, at the phone's shape and a narrower one"(t) {
        await startGame(t);
        await toMainMenu(t);
        const shapes = [PHONE.viewport, { width: 640, height: 480 }];
        for (const [i, shape] of shapes.entries()) {
            await t.page.setViewportSize(shape);
            await sleep(800);
            const s = await state(t.page);
            // The longest notice the page gives.
            const notice = await underNotice(t, () => {
                window.turnbuckle.storage = true;
                window.turnbuckle.savingWorks(false);
            });
            await t.page.screenshot({ path: join(shots, `notice-${shape.width}x${shape.height}.png`) });
            const { box } = notice;
            const inside = s.buttons.filter((b) => b.at[0] >= box.x && b.at[0] <= box.x + box.width && b.at[1] >= box.y && b.at[1] <= box.y + box.height);
            if (inside.length)
                throw new Error(`at ${shape.width}x${shape.height} the notice ${JSON.stringify(box)} covers ${inside.map((b) => b.call).join(", ")}`);
            // Under the box lies only the dim hall and its ring: no title's, caption's or button's
            // letters (the lightest of the hall is its red ropes, about 110 at most).
            if (notice.brightest > 140)
                throw new Error(`at ${shape.width}x${shape.height} the notice ${JSON.stringify(box)} covers something drawn ` +
                                `(brightest channel ${notice.brightest} under it)`);
            if (box.y + box.height > shape.height || box.x < 0 || box.x + box.width > shape.width)
                throw new Error(`at ${shape.width}x${shape.height} the notice ${JSON.stringify(box)} leaves the screen`);
            await t.page.evaluate(() => document.getElementById("notice").classList.add("hidden"));
            if (i === 0)
                console.log(`     notice at ${shape.width}x${shape.height}: ${JSON.stringify(notice)}`);
        }
    },

    async "two tabs keep each other's changes, whichever wrote last with a stale copy"(t) {
        await startGame(t);
        await toMainMenu(t);
        // The second tab hears nothing of the first: its copy stays as stale as it gets.
        const page = await t.context.newPage();
        page.on("pageerror", (e) => t.problems.push("second tab: page error: " + e.message));
        await page.addInitScript(() => window.addEventListener("storage", (e) => e.stopImmediatePropagation(), true));
        const other = { ...t, page, cdp: await t.context.newCDPSession(page) };
        await page.bringToFront();
        await startGame(other);
        await until(page, "the main menu in the second tab", (s) => s.scene === "MainMenu", 30);

        await t.page.bringToFront();
        await setSwitch(t, "MusicOff");
        await untilStored(t.page, "Music", "Off");
        await tapCall(t, "ModeSelecion");
        await tapCall(t, "Medium");
        await untilStored(t.page, "Mode", "2");

        await page.bringToFront();
        await setSwitch(other, "SoundOff");
        await untilStored(page, "Sound", "Off");
        const text = await copyOf(page);
        for (const [key, value] of [["Music", "Off"], ["Mode", "2"], ["Sound", "Off"]])
            if (storedValue(text, key) !== value)
                throw new Error(`after the stale tab's settings tap ${key} is ${storedValue(text, key)}, not ${value}`);

        // The first tab's next write builds on the second one's save.
        await t.page.bringToFront();
        await tapCall(t, "HardMode");
        await untilStored(t.page, "Mode", "3");
        if (storedValue(await copyOf(t.page), "Sound") !== "Off")
            throw new Error("the first tab's write undid the second tab's sound setting");
        await page.close();
        if (t.problems.length)
            throw new Error(t.problems.join("\n"));
    },

    async "a refusing storage: the player is told at once, and again when saving works; a store over half the quota still saves"(t) {
        await withQuota(t.page);
        await startGame(t);
        await toMainMenu(t);
        await untilStored(t.page, "Music", "On");
        await t.page.evaluate(() => { window.quota = 0; });
        await setSwitch(t, "MusicOff");
        await untilNotice(t.page, NO_STORAGE);
        await t.page.screenshot({ path: join(shots, "saving-refused.png") });
        if (storedValue(await copyOf(t.page), "Music") !== "On")
            throw new Error("a refused save changed the stored copy");

        await t.page.evaluate(() => { window.quota = Infinity; });
        await setSwitch(t, "SoundOff");
        await untilNotice(t.page, "Saving works again: your progress is kept.");
        await untilStored(t.page, "Music", "Off"); // the change made while refused is saved too
        await untilStored(t.page, "Sound", "Off", STORE + ".bak");

        // Room for one copy only: the main copy is saved, the backup gives way.
        const said = (await notices(t.page)).length;
        await t.page.evaluate((store) => { window.quota = Math.floor(1.5 * (store.length + localStorage.getItem(store).length)); }, STORE);
        await setSwitch(t, "SoundOn");
        await untilStored(t.page, "Sound", "On");
        if ((await notices(t.page)).length !== said)
            throw new Error(`a store over half the quota was not saved: ${JSON.stringify(await notices(t.page))}`);
        if (t.problems.length)
            throw new Error(t.problems.join("\n"));
    },

    async "a damaged copy: progress comes back from the current backup, the player is told, each damaged copy kept by name"(t) {
        await startGame(t);
        await toMainMenu(t);
        await setSwitch(t, "MusicOff");
        await untilStored(t.page, "Music", "Off", STORE + ".bak"); // the backup is as new as the main copy

        const damaged = [];
        for (let i = 1; i <= 4; ++i) {
            const text = i === 1 ? (await copyOf(t.page)).slice(0, -3) : `damaged copy ${i}`;
            damaged.push(text);
            await t.page.evaluate(([store, bytes]) => localStorage.setItem(store, bytes), [STORE, text]);
            await restart(t);
            await untilNotice(t.page, "Your saved progress was damaged; it was restored from its backup copy.");
            if (i === 1)
                await t.page.screenshot({ path: join(shots, "progress-restored.png") });
            await until(t.page, "the main menu", (s) => s.scene === "MainMenu", 30);
            await setSwitch(t, i % 2 ? "SoundOff" : "SoundOn");
            await untilStored(t.page, "Sound", i % 2 ? "Off" : "On");
            if (storedValue(await copyOf(t.page), "Music") !== "Off")
                throw new Error("the progress restored from the backup lost the last settings change");
        }
        const aside = await t.page.evaluate((store) => Object.keys(localStorage).filter((k) => k.startsWith(store + ".damaged-")).sort()
            .map((k) => [k, localStorage.getItem(k)]), STORE);
        const kept = aside.map(([, text]) => text).sort();
        if (aside.length !== 3 || JSON.stringify(kept) !== JSON.stringify(damaged.slice(1).sort()))
            throw new Error(`the damaged copies kept aside are ${JSON.stringify(aside)}`);
        if (t.problems.length)
            throw new Error(t.problems.join("\n"));
    },
};
Object.assign(checks, storageChecks);

const server = await serve(site, "127.0.0.1", 0, (path, status, bytes) => served.push({ path, status, bytes }));
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
});

// Back presses, by the browser's back button (history.back()) and by an Escape key that goes
// down and up at once: every press acts, in bursts one frame apart and at a slower pace, on
// every screen and popup on the way to the fight and in it.
async function pressBack(page, how, count = 1) {
    await page.evaluate(async ([how, count]) => {
        const frame = () => new Promise((done) => requestAnimationFrame(() => done()));
        for (let i = 0; i < count; ++i) {
            if (how === "history") {
                const popped = new Promise((done) => window.addEventListener("popstate", () => done(), { once: true }));
                history.back();
                await popped;
            } else {
                window.dispatchEvent(new KeyboardEvent("keydown", { code: "Escape", key: "Escape" }));
                window.dispatchEvent(new KeyboardEvent("keyup", { code: "Escape", key: "Escape" }));
            }
            await frame();
        }
    }, [how, count]);
}

checks["every back press acts: history back and Escape, a frame apart and slower, on every screen, popup and in the fight"] = async (t) => {
    const ways = ["history", "escape"];
    await startGame(t);
    await toMainMenu(t);
    // The main menu's exit dialog opens and closes with each press: bursts of one to four
    // presses a frame apart end open exactly when the count is odd.
    for (const how of ways) {
        for (const count of [1, 2, 3, 4]) {
            await pressBack(t.page, how, count);
            const open = count % 2 === 1;
            await until(t.page, `the exit dialog ${open ? "open" : "closed"} after ${count} ${how} presses a frame apart`,
                (s) => s.scene === "MainMenu" && !!button(s, "onClickYes") === open, 5);
            await sleep(300);
            if (open) {
                await pressBack(t.page, how);
                await until(t.page, "the exit dialog closed again", (s) => !button(s, "onClickYes"), 5);
            }
        }
        // Slower: six presses 0.7 s apart, each one seen.
        for (let i = 0; i < 6; ++i) {
            await pressBack(t.page, how);
            const open = i % 2 === 0;
            await until(t.page, `the exit dialog ${open ? "open" : "closed"} at ${how} press ${i + 1}`,
                (s) => !!button(s, "onClickYes") === open, 5);
            await sleep(700);
        }
    }
    // The settings popup closes on back.
    for (const how of ways) {
        await tapCall(t, "OnSetting");
        await until(t.page, "the settings", (s) => button(s, "SettingBack"), 5);
        await pressBack(t.page, how);
        await until(t.page, `the settings closed by ${how}`, (s) => s.scene === "MainMenu" && !button(s, "SettingBack"), 5);
    }
    // The mode screen goes back to the wrestler screen, and that one to the main menu.
    for (const how of ways) {
        await tapCall(t, "ModeSelecion");
        await until(t.page, "the mode screen", (s) => s.scene === "Modes Selection", 20);
        await sleep(700);
        await pressBack(t.page, how);
        await until(t.page, `the wrestler screen after ${how} on the mode screen`, (s) => s.scene === "Character Selection", 20);
        await sleep(700);
        await pressBack(t.page, how);
        await until(t.page, `the main menu after ${how} on the wrestler screen`, (s) => s.scene === "MainMenu", 20);
        await sleep(700);
    }
    // A refused buy's message closes on back.
    await tapCall(t, "Play");
    await until(t.page, "the wrestler screen", (s) => s.scene === "Character Selection", 20);
    for (const how of ways) {
        await tapCall(t, "OnClickRight");
        await sleep(1200);
        await tapCall(t, "OnBuyChar");
        await until(t.page, "the refused buy's message", (s) => button(s, "Disabl"), 5);
        await pressBack(t.page, how);
        await until(t.page, `the message closed by ${how}`, (s) => s.scene === "Character Selection" && !button(s, "Disabl"), 5);
        await tapCall(t, "OnClickLeft");
        await sleep(1200);
    }
    await pressBack(t.page, "history");
    await until(t.page, "the main menu", (s) => s.scene === "MainMenu", 20);
    await sleep(700);
    // Each screen on the way to the fight goes back to the one before it.
    const forward = [
        { from: "MainMenu", call: "Play", to: "Character Selection", back: "MainMenu" },
        { from: "Character Selection", call: "OnSelect", to: "Level Selection", back: "Character Selection" },
    ];
    for (const step of forward) {
        for (const how of ways) {
            await until(t.page, step.from, (s) => s.scene === step.from && button(s, step.call), 20);
            await tapCall(t, step.call);
            await until(t.page, step.to, (s) => s.scene === step.to, 20);
            await sleep(700);
            await pressBack(t.page, how);
            await until(t.page, `${step.back} after ${how} on ${step.to}`, (s) => s.scene === step.back, 20);
            await sleep(700);
        }
        await tapCall(t, step.call);
        await until(t.page, step.to, (s) => s.scene === step.to, 20);
        await sleep(700);
    }
    // The line-up goes back to the level screen.
    for (const how of ways) {
        await tapCall(t, "SelectedLevel", 1);
        // On the loading screen back waits: the fight comes all the same.
        await until(t.page, "the loading screen", (s) => s.scene === "Loading", 20);
        await pressBack(t.page, how);
        await until(t.page, "the line-up", (s) => s.scene === "GamePlay" && button(s, ENTRY), 30);
        await sleep(700);
        await pressBack(t.page, how);
        await until(t.page, `the level screen after ${how} on the line-up`, (s) => s.scene === "Level Selection", 30);
        await sleep(700);
    }
    // During the entry back skips it, as SKIP does.
    await tapCall(t, "SelectedLevel", 1);
    await tapCall(t, ENTRY, undefined, 30);
    await tapCall(t, "DoneFight");
    await tapCall(t, "LetsFight");
    await until(t.page, "the entry", (s) => button(s, "OnSkip"), 20);
    await sleep(700);
    await pressBack(t.page, "escape");
    await until(t.page, "the entry skipped by back", (s) => !button(s, "OnSkip") || s.joystick, 5);
    // In the fight back pauses, and on the pause panel it resumes.
    await toFight(t);
    for (const how of ways) {
        await pressBack(t.page, how);
        await until(t.page, `the pause panel after ${how}`, (s) => s.timeScale === 0 && button(s, "onResume"), 5);
        await pressBack(t.page, how);
        await until(t.page, `the fight again after ${how}`, (s) => s.timeScale === 1 && !button(s, "onResume"), 5);
        await sleep(700);
    }
    await t.page.screenshot({ path: join(shots, "back-presses.png") });
    if (t.problems.length)
        throw new Error(t.problems.join("\n"));
};

let failed = 0;
for (const [name, check] of Object.entries(checks)) {
    if (only && !name.includes(only))
        continue;
    const t = { ...(await openPhone(browser)), url };
    const started = Date.now();
    try {
        await Promise.race([check(t), sleep(CHECK_SECONDS * 1000).then(() => { throw new Error(`no end after ${CHECK_SECONDS} s`); })]);
        console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
        ++failed;
        const why = [String(e.message || e), ...t.problems].join("\n");
        console.log(`FAIL ${name}\n     ${why.split("\n").join("\n     ")}`);
        await t.page.screenshot({ path: join(shots, "failed-" + name.slice(0, 24).replace(/\W+/g, "-") + ".png") }).catch(() => {});
    }
    await t.context.close();
}
await browser.close();
server.close();
printTickRatio();
console.log(failed ? `${failed} browser check(s) failed; screenshots in ${shots}` : `all browser checks passed; screenshots in ${shots}`);
process.exit(failed ? 1 : 0);
